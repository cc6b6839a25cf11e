#pragma once
// The call's deadlines: the day's allowance and the idle period, on the call's clock (seconds
// since the midnight before the call began, counting on past 86400, so that a deadline that
// has passed always reads as passed). Changed only by what it is told happened; the watch of
// the key waits looks at it every second.
#include <cstdint>

namespace kestrine::terminal {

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

  // A fresh idle period until deadline: minutes of it, and the warnings still to give.
  void StartIdlePeriod(int32_t deadline, int32_t minutes, uint16_t warnings) {
    idleDeadline_ = deadline;
    idleMinutes_ = minutes;
    warnCount_ = warnings;
  }
  // The idle deadline alone moved, as a wait of its own (the title's) restarts it.
  void MoveIdleDeadline(int32_t deadline) { idleDeadline_ = deadline; }
  // The minutes left as counted now.
  void CountRemaining(int32_t minutes) { remainingMinutes_ = minutes; }
  void CountIdle(int32_t minutes) { idleMinutes_ = minutes; }
  // One warning given.
  void CountWarning() { --warnCount_; }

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
