#include <algorithm>
#include <string>

#include "common/pstring.h"
#include "door/terminal/exits.h"
#include "door/terminal/hangup_signals.h"
#include "door/terminal/terminal.h"

namespace kestrine::terminal {
namespace {

constexpr int32_t kIdleSeconds = 300;
constexpr uint16_t kWarnings = 5;

// A call may run past its allowance (locally, or between two key waits); it never shows or
// stores less than nothing.
int32_t MinutesLeft(int32_t now, int32_t deadline) {
  return std::max(0, Terminal::SecondsUntil(now, deadline) / 60);
}

}  // namespace

int32_t Terminal::SecondsSinceMidnight() {
  const int64_t elapsedSeconds = (clock_.MonotonicMs() - callStartMs_) / 1000;
  return static_cast<int32_t>(callStartSecondOfDay_ + elapsedSeconds);
}

// Both readings come from the call clock, which never goes back to 0 at midnight, so the
// plain difference is right: a deadline beyond midnight is simply above 86400, and one that
// has passed (or that F2 has moved into the past) reads as negative instead of nearly a day
// ahead, as it would if a day were added to every negative difference.
int32_t Terminal::SecondsUntil(int32_t from, int32_t to) { return to - from; }

void Terminal::StartIdlePeriod() {
  callClock.idleDeadline = SecondsSinceMidnight() + kIdleSeconds;
  callClock.idleMinutes = kIdleSeconds / 60;
  callClock.warnCount = kWarnings;
}

void Terminal::RefreshClocks() {
  const int32_t now = SecondsSinceMidnight();
  callClock.remainingMinutes = MinutesLeft(now, callClock.timeDeadline);
  callClock.idleMinutes = SecondsUntil(now, callClock.idleDeadline) / 60;
}

// The allowance counts only once start-up has set it for a chosen player; before that the
// deadline is zero and says nothing about the caller's time.
bool Terminal::AllowanceSpent() {
  if (!callClock.showTimeLeft || !playerLastDate) return false;
  return callClock.remainingMinutes == 0 && todayText == playerLastDate();
}

void Terminal::EndForLostCarrier() {
  console_.ClearLocalScreen();
  console_.SetLocalColour(Colour::Red);
  console_.LocalWrite(">>>>>>>  Carrier LOST!! <<<<<<<", true);
  // The same end for every way the line went: the reason is told apart only for the log.
  if (HangupSignalled()) RequestEndCall(EndReason::HangupSignal);
  if (port_.heldTooLong()) RequestEndCall(EndReason::HeldLine);
  RequestEndCall(EndReason::LostCarrier);
}

void Terminal::EndForTimeUsedUp() {
  WriteText("\x1b[2J");
  WriteText("\x1b[32m>>>>>> I'm Sorry you have used up all of your time for today. <<<<<<");
  WriteText("\x1b[4B\r\x1b[34m>>>>>>> Please call back tomorrow <<<<<<");
  console_.DelayMs(3000);
  callClock.timeUsedUp = true;
  RequestEndCall(EndReason::TimeUsedUp);
}

void Terminal::WatchdogStep() {
  RefreshClocks();
  if (int32_t{callClock.warnCount} > callClock.idleMinutes) {
    const int column = console_.CursorColumn();
    const int row = console_.CursorRow();
    DrawTimeLeft();
    if (callClock.warnCount == 3) {
      MoveCursor(53, 10);
      WriteText("\x1b[37m Please RESPOND!");
    }
    --callClock.warnCount;
    MoveCursor(column, row);
  }
  if (callClock.idleMinutes < 1) {
    DrawTimeLeft();
    RequestEndCall(EndReason::Inactivity);
  }
  if (localMode) return;
  if (!port_.CarrierPresent()) EndForLostCarrier();
  if (AllowanceSpent()) EndForTimeUsedUp();
}

void Terminal::DrawTimeLeft() {
  if (!callClock.showTimeLeft) return;
  callClock.remainingMinutes = MinutesLeft(SecondsSinceMidnight(), callClock.timeDeadline);
  MoveCursor(21, 10);
  const std::string text = ClampPString(std::to_string(callClock.remainingMinutes) + " Min. ", 12);
  if (callClock.remainingMinutes < 6) {
    WriteText("\x1b[31;1;0m" + text + "\x1b[37;1m");
  } else {
    WriteText("\x1b[37;1;1m" + text);
  }
}

uint8_t Terminal::SysopKey(uint8_t scanCode) {
  const int column = console_.CursorColumn();
  const int row = console_.CursorRow();
  uint8_t key = scanCode;
  if (scanCode == kScanF1 || scanCode == kScanF2) {
    if (!localMode) port_.PurgeInput();
    callClock.timeDeadline += scanCode == kScanF1 ? 60 : -60;
    key = 0;
    DrawTimeLeft();
  } else if (scanCode == kScanF3) {
    console_.PlaceLocalCursor(1, 24);
    WriteText("\x1b[K");
  }
  MoveCursor(column, row);
  return key;
}

}  // namespace kestrine::terminal
