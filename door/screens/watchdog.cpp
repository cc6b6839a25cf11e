#include "door/screens/watchdog.h"

#include <string>

#include "common/pstring.h"
#include "door/screens/screen_places.h"
#include "door/terminal/exits.h"
#include "door/terminal/hangup_signals.h"
#include "door/terminal/key_codes.h"

namespace kestrine::screens {
namespace {

}  // namespace

Watchdog::Watchdog(terminal::Terminal& terminal) : terminal_(terminal) {
  const DateTime now = terminal_.clock().Now();
  callStartMs_ = terminal_.clock().MonotonicMs();
  callStartSecondOfDay_ = now.hour * 3600 + now.minute * 60 + now.second;
  terminal_.SetWatch(this);
}

Watchdog::~Watchdog() { terminal_.SetWatch(nullptr); }

int32_t Watchdog::SecondsSinceMidnight() {
  const int64_t elapsedSeconds = (terminal_.clock().MonotonicMs() - callStartMs_) / 1000;
  return static_cast<int32_t>(callStartSecondOfDay_ + elapsedSeconds);
}

// Both readings come from the call clock, which never goes back to 0 at midnight, so the
// plain difference is right: a deadline beyond midnight is simply above 86400, and one that
// has passed (or that F2 has moved into the past) reads as negative instead of nearly a day
// ahead, as it would if a day were added to every negative difference.
int32_t Watchdog::SecondsUntil(int32_t from, int32_t to) { return to - from; }

void Watchdog::StartIdlePeriod() {
  callClock.StartIdlePeriod(SecondsSinceMidnight());
}

void Watchdog::RefreshClocks() {
  callClock.Count(SecondsSinceMidnight());
}

// Waits never outlast the current second of the call clock, so the time display and the
// deadlines are looked at every second.
int Watchdog::MsToNextTurn() {
  const int64_t elapsed = terminal_.clock().MonotonicMs() - callStartMs_;
  return static_cast<int>(1000 - elapsed % 1000);
}

// The allowance counts only once start-up has set it for the chosen caller; before that the
// deadline is zero and says nothing about the caller's time.
bool Watchdog::AllowanceSpent() const { return callClock.AllowanceSpent(); }

void Watchdog::EndForLostCarrier() {
  terminal::LocalConsole& console = terminal_.console();
  console.ClearLocalScreen();
  console.SetLocalColour(terminal::Colour::Red);
  console.LocalWrite(">>>>>>>  Carrier LOST!! <<<<<<<", true);
  // The same end for every way the line went: the reason is told apart only for the log.
  if (terminal::HangupSignalled()) terminal::RequestEndCall(terminal::EndReason::HangupSignal);
  if (terminal_.port().heldTooLong()) {
    terminal::RequestEndCall(terminal_.port().heldBy() == terminal::LineHold::FlowControl
                                 ? terminal::EndReason::HeldLine
                                 : terminal::EndReason::LineTookNothing);
  }
  terminal::RequestEndCall(terminal::EndReason::LostCarrier);
}

void Watchdog::EndForTimeUsedUp() {
  terminal_.WriteText("\x1b[2J");
  terminal_.WriteText("\x1b[32m>>>>>> I'm Sorry you have used up all of your time for today. <<<<<<");
  terminal_.WriteText("\x1b[4B\r\x1b[34m>>>>>>> Please call back tomorrow <<<<<<");
  terminal_.console().DelayMs(3000);
  callClock.SetTimeUsedUp(true);
  terminal::RequestEndCall(terminal::EndReason::TimeUsedUp);
}

void Watchdog::Step() {
  RefreshClocks();
  if (callClock.WarningDue()) {
    const int column = terminal_.console().CursorColumn();
    const int row = terminal_.console().CursorRow();
    DrawTimeLeft();
    if (callClock.AsksToRespond()) {
      terminal_.MoveCursor(kIdleWarningPlace.column, kIdleWarningPlace.row);
      terminal_.WriteText("\x1b[37m Please RESPOND!");
    }
    callClock.CountWarning();
    terminal_.MoveCursor(column, row);
  }
  if (callClock.IdlePeriodOver()) {
    DrawTimeLeft();
    // A caller whose side holds the output cannot be told to respond, nor answer: his line is
    // held, whichever limit came first.
    const bool held = !terminal_.localMode() && terminal_.port().HeldByFlowControl();
    terminal::RequestEndCall(held ? terminal::EndReason::HeldLine : terminal::EndReason::Inactivity);
  }
  EndIfTheLineHasGone();
  if (!terminal_.localMode() && AllowanceSpent()) EndForTimeUsedUp();
}

void Watchdog::EndIfTheLineHasGone() {
  if (!terminal_.localMode() && !terminal_.port().CarrierPresent()) EndForLostCarrier();
}

void Watchdog::DrawTimeLeft() {
  if (!callClock.showsTimeLeft()) return;
  callClock.CountRemaining(SecondsSinceMidnight());
  terminal_.MoveCursor(kTimeLeftPlace.column, kTimeLeftPlace.row);
  const std::string text = ClampPString(std::to_string(callClock.remainingMinutes()) + " Min. ", 12);
  if (callClock.remainingMinutes() < 6) {
    terminal_.WriteText("\x1b[31;1;0m" + text + "\x1b[37;1m");
  } else {
    terminal_.WriteText("\x1b[37;1;1m" + text);
  }
}

uint8_t Watchdog::ExtendedKey(uint8_t scanCode) {
  const int column = terminal_.console().CursorColumn();
  const int row = terminal_.console().CursorRow();
  uint8_t key = scanCode;
  if (scanCode == terminal::kScanF1 || scanCode == terminal::kScanF2) {
    if (!terminal_.localMode()) terminal_.port().PurgeInput();
    callClock.MoveDeadline(scanCode == terminal::kScanF1 ? 60 : -60);
    key = 0;
    DrawTimeLeft();
  } else if (scanCode == terminal::kScanF3) {
    terminal_.console().PlaceLocalCursor(1, terminal::kSysopLineRow);
    terminal_.WriteText("\x1b[K");
  }
  terminal_.MoveCursor(column, row);
  return key;
}

uint8_t Watchdog::SysopKey(uint8_t key, bool extended) {
  if (extended) return ExtendedKey(key);
  if (key == terminal::kCtrlX) terminal::RequestEndCall(terminal::EndReason::SysopHangUp);
  return key;
}

bool Watchdog::KeyAnsweredWarning() {
  if (!callClock.WarningShown()) return false;
  const int column = terminal_.console().CursorColumn();
  const int row = terminal_.console().CursorRow();
  terminal_.MoveCursor(kIdleWarningPlace.column, kIdleWarningPlace.row);
  terminal_.WriteText(std::string(22, ' '));
  terminal_.MoveCursor(column, row);
  return true;
}

}  // namespace kestrine::screens
