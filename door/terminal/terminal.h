#pragma once
// What every screen of the door talks through: the dual writer (caller and local screen),
// key and line input, and the watchdog that runs while the door waits for a key.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "door/terminal/com_port.h"
#include "door/terminal/console.h"
#include "door/terminal/platform.h"

namespace kestrine::terminal {

// The clock state of the call. Times are seconds on the call's clock: seconds since the
// midnight before the call began, counting on past 86400, so a deadline that has passed
// always reads as passed.
struct CallClock {
  int32_t timeDeadline = 0;
  int32_t remainingMinutes = 0;
  int32_t idleDeadline = 0;
  int32_t idleMinutes = 0;
  uint16_t warnCount = 5;
  bool showTimeLeft = false;
  bool timeUsedUp = false;
};

class Terminal {
 public:
  Terminal(LocalConsole& console, ComPort& port, Clock& clock, Waiter& waiter);

  // Flags of the call shared with the other subsystems.
  bool localMode = false;
  bool colourMonitor = true;
  bool extendedKey = false;
  CallClock callClock;
  std::string todayText;
  // The current player's lastDate, for the time-limit test; unset before a player is chosen.
  std::function<std::string()> playerLastDate;

  // Writer.
  void WriteText(std::string_view text);
  void MoveCursor(int column, int row);
  // MoveCursor, then WriteText.
  void WriteAt(int column, int row, std::string_view text);
  void ClearMenuPanel();

  // Input.
  uint8_t GetKey();
  // After an escape from the caller: the two keys of an arrow's sequence ("[" and a letter)
  // read and whatever else came with them thrown away. The last key read, the letter.
  uint8_t ReadArrowLetter();
  void PressEnter(int column, int row);
  bool PressEnterOrQuit(int column, int row);
  std::string ReadLine(int maxLength);

  // Watchdog.
  // The call clock: the time of day at construction plus the whole seconds elapsed since,
  // counted on the monotonic clock, so it runs on past 86400 and ignores wall-clock jumps.
  int32_t SecondsSinceMidnight();
  // Seconds from one reading of the call clock to another; negative once `to` has passed.
  static int32_t SecondsUntil(int32_t from, int32_t to);
  // A fresh inactivity period; the inactivity minutes read 5 again until the next step.
  void StartIdlePeriod();
  void WatchdogStep();
  void DrawTimeLeft();
  uint8_t SysopKey(uint8_t scanCode);
  void RefreshClocks();

  LocalConsole& console() { return console_; }
  ComPort& port() { return port_; }
  Clock& clock() { return clock_; }
  Waiter& waiter() { return waiter_; }

 private:
  uint8_t TakeLocalKey();
  int MsToNextSecond();
  bool AllowanceSpent();
  [[noreturn]] void EndForTimeUsedUp();
  [[noreturn]] void EndForLostCarrier();

  LocalConsole& console_;
  ComPort& port_;
  Clock& clock_;
  Waiter& waiter_;
  std::size_t clearMatched_ = 0;  // how much of a clear-screen sequence the last text ended with
  int64_t callStartMs_ = 0;
  int32_t callStartSecondOfDay_ = 0;
};

}  // namespace kestrine::terminal
