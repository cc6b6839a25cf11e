#pragma once
// The watchdog of the call: while the door waits for a key it counts the caller's idle
// minutes and the day's allowance, shows the minutes left, warns, and ends the call for
// inactivity, a lost line or time used up; it also obeys the sysop's keys at the console
// (Ctrl-X hangs up, F1 and F2 move the deadline a minute, F3 clears the sysop's line).
#include <cstdint>

#include "door/terminal/call_clock.h"
#include "door/terminal/key_wait_watch.h"
#include "door/terminal/terminal.h"

namespace kestrine::screens {

class Watchdog final : public terminal::KeyWaitWatch {
 public:
  // The call clock starts now. The watchdog watches the terminal's key waits from here on,
  // until it goes.
  explicit Watchdog(terminal::Terminal& terminal);
  ~Watchdog() override;
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

  terminal::CallClock callClock;

  // The call clock: the time of day at construction plus the whole seconds elapsed since,
  // counted on the monotonic clock, so it runs on past 86400 and ignores wall-clock jumps.
  int32_t SecondsSinceMidnight();
  // Seconds from one reading of the call clock to another; negative once `to` has passed.
  static int32_t SecondsUntil(int32_t from, int32_t to);
  // A fresh inactivity period; the inactivity minutes read 5 again until the next step.
  void StartIdlePeriod();
  // One look at the call: the warnings, and the ends for inactivity, a lost line and time
  // used up.
  void Step();
  void DrawTimeLeft();
  // Ends the call (EndCallRequest) when the caller's line has gone; for the waits that are no
  // key waits, which Step does not watch.
  void EndIfTheLineHasGone();
  // F1 and F2 move the deadline (and give no key), F3 clears the sysop's line; the cursor
  // goes back where it was.
  uint8_t ExtendedKey(uint8_t scanCode);
  void RefreshClocks();

  // The key waits.
  void WaitBegins() override { StartIdlePeriod(); }
  void Turn() override { Step(); }
  int MsToNextTurn() override;
  uint8_t SysopKey(uint8_t key, bool extended) override;
  bool KeyAnsweredWarning() override;

 private:
  bool AllowanceSpent() const;
  [[noreturn]] void EndForTimeUsedUp();
  [[noreturn]] void EndForLostCarrier();

  terminal::Terminal& terminal_;
  int64_t callStartMs_ = 0;
  int32_t callStartSecondOfDay_ = 0;
};

}  // namespace kestrine::screens
