#pragma once
// The call's deadlines: the day's allowance and the idle period, on the call's clock (seconds
// since the midnight before the call began, counting on past 86400, so that a deadline that
// has passed always reads as passed). Changed only by what it is told happened; the watch of
// the key waits looks at it every second.
#include <cstdint>

namespace kestrine::terminal {

// A caller who keys nothing for five minutes is warned in each of the last ones and then let
// go; a key read while fewer minutes than kWarnedBelowMinutes were left answered the warning.
inline constexpr int32_t kIdleSeconds = 300;
inline constexpr uint16_t kIdleWarnings = 5;
inline constexpr int32_t kWarnedBelowMinutes = 3;
// The warning that asks the caller to respond comes when this many are left to give.
inline constexpr uint16_t kRespondAtWarning = 3;

class CallClock {
 public:
  // The day's allowance runs until deadline: the minutes left are shown and, on a line, their
  // end ends the call. Start-up starts it once the caller's allowance is settled.
  void StartAllowance(int32_t deadline) {
    timeDeadline_ = deadline;
    showTimeLeft_ = true;
  }
  // The minutes left are no longer shown (the call's end draws screens of its own).
  void StopShowingTimeLeft() { showTimeLeft_ = false; }
  // The sysop's F1 and F2: the deadline moved by seconds.
  void MoveDeadline(int32_t seconds) { timeDeadline_ += seconds; }
  // The allowance found used up (at the start of a call, or when it ran out), or not.
  void SetTimeUsedUp(bool usedUp) { timeUsedUp_ = usedUp; }

  // A fresh idle period from now: its minutes read whole again, every warning still to give.
  void StartIdlePeriod(int32_t now) {
    idleDeadline_ = now + kIdleSeconds;
    idleMinutes_ = kIdleSeconds / 60;
    warnCount_ = kIdleWarnings;
  }
  // The idle deadline alone moved, as a wait of its own (the title's) restarts it.
  void MoveIdleDeadline(int32_t deadline) { idleDeadline_ = deadline; }
  // The minutes left of the allowance, and of the idle period, as of now.
  void Count(int32_t now) {
    CountRemaining(now);
    idleMinutes_ = (idleDeadline_ - now) / 60;
  }
  // The allowance's minutes alone; never less than none, though a call may run past its
  // allowance (locally, or between two key waits).
  void CountRemaining(int32_t now) {
    const int32_t minutes = (timeDeadline_ - now) / 60;
    remainingMinutes_ = minutes > 0 ? minutes : 0;
  }
  // One warning given.
  void CountWarning() { --warnCount_; }

  // What the counts call for.
  bool WarningDue() const { return int32_t{warnCount_} > idleMinutes_; }
  bool AsksToRespond() const { return warnCount_ == kRespondAtWarning; }
  bool IdlePeriodOver() const { return idleMinutes_ < 1; }
  bool WarningShown() const { return idleMinutes_ < kWarnedBelowMinutes; }
  // Only once start-up has started the allowance: before that the deadline is zero and says
  // nothing about the caller's time.
  bool AllowanceSpent() const { return showTimeLeft_ && remainingMinutes_ == 0; }

  int32_t timeDeadline() const { return timeDeadline_; }
  int32_t remainingMinutes() const { return remainingMinutes_; }
  int32_t idleDeadline() const { return idleDeadline_; }
  int32_t idleMinutes() const { return idleMinutes_; }
  uint16_t warnCount() const { return warnCount_; }
  bool showsTimeLeft() const { return showTimeLeft_; }
  bool timeUsedUp() const { return timeUsedUp_; }

 private:
  int32_t timeDeadline_ = 0;
  int32_t remainingMinutes_ = 0;
  int32_t idleDeadline_ = 0;
  int32_t idleMinutes_ = 0;
  uint16_t warnCount_ = 5;
  bool showTimeLeft_ = false;
  bool timeUsedUp_ = false;
};

}  // namespace kestrine::terminal
