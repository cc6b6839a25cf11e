#pragma once
// The door's terminal on the test doubles: a virtual clock, the sysop's scripted keyboard, the
// caller's fake line behind a real ComPort, the local console and the Terminal every screen
// talks through. A flow test builds one rig and drives the door's code against it.
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "door/terminal/com_port.h"
#include "door/terminal/console.h"
#include "door/screens/watchdog.h"
#include "door/terminal/terminal.h"
#include "tests/support/caller_screen.h"
#include "tests/support/fake_line_device.h"
#include "tests/support/scripted_keyboard.h"
#include "tests/support/virtual_clock.h"

namespace kestrine::testing {

// The fake line that also notes when each piece of output reached the caller.
class TimedLineDevice : public FakeLineDevice {
 public:
  explicit TimedLineDevice(VirtualClock& clock) : FakeLineDevice(clock), clock_(clock) {}

  std::size_t Write(const uint8_t* bytes, std::size_t count) override;
  // With a drain rate, the system holds what it was handed until the line has sent it.
  std::size_t OutputPending() override;

  // The line sends what it was handed at this many bits a second (10 a byte); 0: the system
  // reports outputPending as set.
  unsigned drainBitsPerSecond = 0;

  struct Piece {
    int64_t atMs;  // virtual time since the rig was built
    std::string bytes;
  };
  std::vector<Piece> pieces;

  // What the caller received from fromMs up to, not including, toMs.
  std::string SentBetween(int64_t fromMs, int64_t toMs) const;

 private:
  VirtualClock& clock_;
  int64_t busyUntilUs_ = 0;  // when the line will have sent all it was handed
};

inline constexpr DateTime kRigStart{2026, 12, 22, 14, 0, 0, 0};

enum class Mode { Remote, Local };
inline void PrintTo(Mode mode, std::ostream* os) { *os << (mode == Mode::Remote ? "remote" : "local"); }
// Names the instances of a test run in both modes.
inline std::string ModeName(const ::testing::TestParamInfo<Mode>& info) {
  return info.param == Mode::Remote ? "Remote" : "Local";
}

class DoorRig {
 public:
  // The port is opened on the fake line the way the door opens it (1000-byte queues,
  // clear-to-send obeyed), in local mode too.
  explicit DoorRig(Mode mode = Mode::Remote, DateTime start = kRigStart, unsigned speed = 2400);
  DoorRig(const DoorRig&) = delete;
  DoorRig& operator=(const DoorRig&) = delete;

  VirtualClock clock;
  ScriptedKeyboard keyboard{clock};
  TimedLineDevice line{clock};
  terminal::LocalConsole console{keyboard, clock, clock, nullptr};
  terminal::ComPort port{line, clock, clock};
  terminal::Terminal terminal{console, port, clock, clock};
  // Watches the key waits as in a call.
  screens::Watchdog watchdog{terminal};

  // The day's allowance as start-up sets it: the deadline minutes from now, the time display
  // on.
  void SetAllowance(int minutes);

  // The sysop types keys, the first once the door has waited delayMs, each further one at the
  // next wait (every key read at the keyboard throws away the keys typed behind it).
  void SysopTypes(std::string_view keys, int64_t delayMs = 0);

  // Keys from whoever plays: the caller's bytes in remote mode (all at once), the sysop's keys in
  // local mode (one a wait).
  void PlayerTypes(std::string_view keys, int64_t delayMs = 0);
  // The next count keys GetKey gives.
  std::string TakeKeys(int count);

  int64_t NowMs() { return clock.MonotonicMs(); }
  // What the caller has received, once the output still held for the line has gone (as it
  // does before the door's next wait).
  const std::string& Sent() {
    port.Flush();
    return line.sent;
  }
  // Forgets what the caller received so far.
  void ClearSent() { Sent(), line.sent.clear(); }
  const terminal::ScreenModel& LocalScreen() const { return console.screen(); }
  // The caller's screen with everything sent so far.
  CallerScreen& CallerView();

 private:
  CallerScreen caller_;
};

// Runs code that must end the call: it has to unwind with EndCallRequest.
::testing::AssertionResult EndsTheCall(const std::function<void()>& code);

// The text as the writer sends it: the cursor homed after every clear of the screen.
std::string WithHomeAfterClear(std::string_view text);

// The text with every occurrence of a piece taken out (for reading echoes between the
// colour sequences an editor writes before each key).
std::string Without(std::string text, std::string_view piece);

}  // namespace kestrine::testing
