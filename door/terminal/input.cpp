#include <algorithm>
#include <string>

#include "door/terminal/exits.h"
#include "door/terminal/terminal.h"

namespace kestrine::terminal {
// One key from the sysop's keyboard, with the sysop's own keys obeyed. At the console the
// keys typed ahead are kept, as the caller's are on the line; while the sysop types for the
// caller, whatever else was typed ahead locally is thrown away.
uint8_t Terminal::TakeLocalKey() {
  uint8_t key = console_.ReadKey();
  const bool extended = key == 0;
  if (extended) {
    extendedKey_ = true;
    key = console_.ReadKey();
  }
  if (watch_ != nullptr) key = watch_->SysopKey(key, extended);
  if (!localMode_) console_.FlushKeyboard();
  return key;
}

uint8_t Terminal::GetKey() {
  // Without a watch nothing is due: a wait then lasts until a key comes.
  constexpr int kUnwatchedWaitMs = 1000;
  if (watch_ != nullptr) watch_->WaitBegins();
  extendedKey_ = false;
  // A hang-up signal wakes the wait at the console too: one that came after the look below
  // and before the wait would otherwise be seen only at the watch's next turn.
  const unsigned sources = kWaitKeyboard | kWaitHangup | (localMode_ ? 0u : kWaitLineInput);
  for (;;) {
    if (console_.KeyWaiting()) {
      const uint8_t key = TakeLocalKey();
      if (localMode_) return key;
      // The sysop types for the caller: behind whatever the caller has already sent.
      port_.InjectByte(key);
    }
    uint8_t key = 0;
    if (!localMode_ && port_.TakeByte(key)) {
      port_.DrainOutput(3);
      return key;
    }
    if (watch_ != nullptr) {
      // What the watch shows (the minutes left, its warning) never waits for a held line:
      // waiting, it would put off the very limits it watches. Put back on the way out too,
      // since a turn may end the call.
      struct EndOfTurn {
        bool& waits;
        bool before;
        ~EndOfTurn() { waits = before; }
      } endOfTurn{waitsForAHeldLine_, waitsForAHeldLine_};
      waitsForAHeldLine_ = false;
      watch_->Turn();
    }
    // At the console nothing watches a carrier, but a closed sysop terminal or a hang-up
    // signal (the node shutting down) must still end the call and save it.
    if (localMode_) {
      if (port_.device().HungUp()) RequestEndCall(EndReason::HangupSignal);
      if (console_.KeyboardEnded()) RequestEndCall(EndReason::ConsoleClosed);
    }
    // The watch's carrier check may have read the caller's key: it is taken now, not at the
    // next turn.
    if (!localMode_ && port_.ReceivedQueued()) continue;
    console_.Present();
    int waitMs = watch_ != nullptr ? watch_->MsToNextTurn() : kUnwatchedWaitMs;
    unsigned waitFor = sources;
    // Output still queued here (a screen beyond what a serial line's system holds, or the
    // watch's own drawing) goes on while the caller reads it, not at the next turn.
    if (!localMode_) {
      const ComPort::OutputWake output = port_.WakeForQueuedOutput();
      waitFor |= output.what;
      if (output.withinMs >= 0) waitMs = static_cast<int>(std::min<int64_t>(waitMs, output.withinMs));
    }
    waiter_.Wait(waitFor, waitMs);
  }
}

uint8_t Terminal::ReadArrowLetter() {
  GetKey();
  const uint8_t letter = GetKey();
  port_.PurgeInput();
  return letter;
}

std::string Terminal::ReadLine(int maxLength) {
  std::string text;
  const auto maxSize = static_cast<std::size_t>(maxLength < 0 ? 0 : maxLength);
  uint8_t key = 0;
  do {
    WriteText("\x1b[37;1m");
    key = GetKey();
    if (watch_ != nullptr && watch_->KeyAnsweredWarning()) key = GetKey();
    if (key == kBackspace || key == kDelete) {
      if (text.empty()) {
        key = 0;
      } else {
        WriteText("\x1b[D  \x1b[2D");
        text.pop_back();
      }
    }
    const bool room = text.size() < maxSize;
    // Only what the line keeps is echoed (and Enter, which ends it): a control byte or an
    // eighth-bit byte would move the caller's cursor or show a character the text lacks.
    if ((key >= 32 && key <= 125 && room) || (key == kEnter && room)) {
      const char echo = static_cast<char>(key);
      WriteText(std::string_view(&echo, 1));
      if (key != kEnter) text.push_back(echo);
    }
  } while (key != kEnter);
  if (text.empty()) text.push_back(' ');
  return text;
}

}  // namespace kestrine::terminal
