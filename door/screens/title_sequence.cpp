#include "door/screens/title_sequence.h"

#include "door/screens/pictures.h"

namespace kestrine::screens {

namespace {

constexpr int kIdleSeconds = 180;
constexpr int kPasses = 4;
// A line or console that takes the block at once would flash it faster than the eye sees.
constexpr int kShortestPassMs = 400;

// A key cuts the flash short: a caller's byte stays queued for the next prompt, a local key
// is flushed. Either way one blank is written, between whole sequences.
bool KeyStopsTheFlash(terminal::Terminal& terminal) {
  if (!terminal.localMode() && terminal.port().InputWaiting()) {
    terminal.port().DrainOutput(terminal::kTextDrainSeconds);
    terminal.WriteText(" ");
    return true;
  }
  if (terminal.console().KeyWaiting()) {
    terminal.console().FlushKeyboard();
    terminal.WriteText(" ");
    return true;
  }
  return false;
}

// On the call's clock a deadline that has passed reads as negative: a title that has not
// finished in three minutes means a stalled line.
bool Stalled(Watchdog& watchdog) {
  return Watchdog::SecondsUntil(watchdog.SecondsSinceMidnight(), watchdog.callClock.idleDeadline()) < 0;
}

// What is left of a pass that took less than the shortest time, waited for a key. True when
// a key ended it.
bool RestOfPassStoppedByKey(terminal::Terminal& terminal, Watchdog& watchdog, int64_t passStartMs) {
  const unsigned sources = terminal::kWaitKeyboard | (terminal.localMode() ? 0u : terminal::kWaitLineInput);
  for (;;) {
    watchdog.EndIfTheLineHasGone();
    if (KeyStopsTheFlash(terminal)) return true;
    const int64_t left = passStartMs + kShortestPassMs - terminal.clock().MonotonicMs();
    if (left <= 0) return false;
    terminal.BeforeWait();
    terminal.waiter().Wait(sources, static_cast<int>(left));
  }
}

}  // namespace

TitleOutcome ShowTitleSequence(terminal::Terminal& terminal, Watchdog& watchdog) {
  terminal.console().FlushKeyboard();
  watchdog.callClock.MoveIdleDeadline(watchdog.SecondsSinceMidnight() + kIdleSeconds);
  SendTitlePicture(terminal);
  for (int pass = 1; pass <= kPasses; ++pass) {
    const int64_t passStartMs = terminal.clock().MonotonicMs();
    watchdog.RefreshClocks();
    terminal.MoveCursor(19, 23);
    // Bright yellow and grey by turns.
    terminal.WriteText(pass % 2 == 1 ? "\x1b[1;33m" : "\x1b[0;37m");
    bool stalled = false;
    const bool finished = SendFlashBlock(terminal, [&terminal, &watchdog, &stalled](bool insideSequence) {
      // A caller who hangs up here has not been looked up: the call ends before the player
      // file is locked or written.
      watchdog.EndIfTheLineHasGone();
      if (!terminal.localMode()) terminal.port().DrainOutput(terminal::kTextDrainSeconds);
      // The blank written on a key must not land inside a half-sent sequence.
      if (insideSequence) return true;
      if (KeyStopsTheFlash(terminal)) return false;
      stalled = Stalled(watchdog);
      return !stalled;
    });
    if (stalled) return TitleOutcome::Stalled;
    if (!finished || RestOfPassStoppedByKey(terminal, watchdog, passStartMs)) return TitleOutcome::Shown;
  }
  return TitleOutcome::Shown;
}

}  // namespace kestrine::screens
