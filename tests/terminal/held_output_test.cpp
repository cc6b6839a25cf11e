// Output that does not leave: the caller's side holds it (XOFF, clear-to-send low) or takes
// none of it (a full buffer behind a stalled connection). Either way the line counts as gone
// after kLongestHoldMs without a byte taken, and the port says which it was.
#include <gtest/gtest.h>

#include <string>

#include "door/terminal/com_port.h"
#include "tests/support/fake_line_device.h"
#include "tests/support/virtual_clock.h"

namespace kestrine::terminal {
namespace {

using testing::FakeLineDevice;
using testing::VirtualClock;

constexpr std::size_t kNoLimit = static_cast<std::size_t>(-1);

// The three ways output stops, each started and ended from the caller's side.
enum class Stop { Xoff, ClearToSendLow, TakesNothing };

std::string StopName(Stop stop) {
  switch (stop) {
    case Stop::Xoff: return "Xoff";
    case Stop::ClearToSendLow: return "ClearToSendLow";
    case Stop::TakesNothing: return "TakesNothing";
  }
  return "";
}
void PrintTo(Stop stop, std::ostream* os) { *os << StopName(stop); }

class HeldOutputTest : public ::testing::Test {
 protected:
  HeldOutputTest() {
    port.AllocateQueues(1000, 1000);
    port.SetCtsFlow(true);
    EXPECT_TRUE(port.OpenPort(1, 38400));
  }
  void Begin(Stop stop) {
    switch (stop) {
      case Stop::Xoff: line.SendNow("\x13"); break;
      case Stop::ClearToSendLow: line.clearToSend = false; break;
      case Stop::TakesNothing: line.writeLimit = 0; break;
    }
    port.Pump();  // the XOFF read before anything more is sent
  }
  void End(Stop stop) {
    switch (stop) {
      case Stop::Xoff: line.SendNow("\x11"); break;
      case Stop::ClearToSendLow: line.clearToSend = true; break;
      case Stop::TakesNothing: line.writeLimit = kNoLimit; break;
    }
  }
  void Send(std::string_view text) { port.SendText(text, 0, [](std::string_view) {}); }
  // The door's waits for the line, as the writer and the key waits make them, until the
  // port lets the line go or the time has passed.
  void WaitUpTo(int64_t ms) {
    const int64_t until = clock.MonotonicMs() + ms;
    while (!port.hungUp() && clock.MonotonicMs() < until) {
      const int64_t before = clock.MonotonicMs();
      port.DrainOutput(20);
      // Nothing to wait for on the way out: a key wait's turn instead.
      if (clock.MonotonicMs() == before) {
        clock.Wait(kWaitLineInput, 1000);
        port.Pump();
      }
    }
  }

  VirtualClock clock;
  FakeLineDevice line{clock};
  ComPort port{line, clock, clock};
};

class HeldOutputKindTest : public HeldOutputTest, public ::testing::WithParamInterface<Stop> {
 protected:
  LineHold Expected() const { return GetParam() == Stop::TakesNothing ? LineHold::TookNothing : LineHold::FlowControl; }
};

TEST_P(HeldOutputKindTest, FourMinutesWithoutAByteTakenLoseTheLineAndSayWhy) {
  Begin(GetParam());
  Send("abc");
  port.Flush();
  const int64_t start = clock.MonotonicMs();
  WaitUpTo(kLongestHoldMs + 60'000);
  EXPECT_TRUE(port.hungUp());
  EXPECT_TRUE(port.heldTooLong());
  EXPECT_EQ(port.heldBy(), Expected());
  EXPECT_GE(clock.MonotonicMs() - start, kLongestHoldMs);
  EXPECT_LT(clock.MonotonicMs() - start, kLongestHoldMs + 1000);
  EXPECT_FALSE(port.CarrierPresent());
  End(GetParam());
  port.DrainOutput(20);
  EXPECT_EQ(line.sent, "") << "what waited is dropped, not sent late";
}

TEST_P(HeldOutputKindTest, EveryByteTakenStartsTheCountAgain) {
  // Three minutes and a half stopped, then the line takes what waits and stops again with
  // more to send: twenty minutes of it never add up to one long stop.
  std::string expected;
  for (int round = 0; round < 6; ++round) {
    Begin(GetParam());
    const std::string piece = "piece " + std::to_string(round) + ";";
    Send(piece);
    expected += piece;
    WaitUpTo(210'000);
    ASSERT_FALSE(port.hungUp()) << "round " << round;
    End(GetParam());
    port.DrainOutput(20);
  }
  EXPECT_EQ(line.sent, expected);
  EXPECT_TRUE(port.CarrierPresent());
}

TEST_P(HeldOutputKindTest, TheWaitsAreTheSystemsNotABusyLoop) {
  Begin(GetParam());
  Send(std::string(2000, 'x'));  // more than the queue holds: the writer's own waits too
  WaitUpTo(kLongestHoldMs + 60'000);
  ASSERT_TRUE(port.hungUp());
  // Each wait lasts a quarter of a second, or the 50 ms after which clear-to-send, which
  // wakes no wait, is looked at again; only the last one of a wait for a byte's room is
  // shorter.
  const int64_t turnMs = GetParam() == Stop::ClearToSendLow ? 50 : 250;
  EXPECT_LT(clock.waitCount(), kLongestHoldMs / turnMs + kLongestHoldMs / 500);
  EXPECT_EQ(clock.totalWaitedMs(), clock.MonotonicMs());
}

INSTANTIATE_TEST_SUITE_P(Stops, HeldOutputKindTest,
                         ::testing::Values(Stop::Xoff, Stop::ClearToSendLow, Stop::TakesNothing),
                         [](const ::testing::TestParamInfo<Stop>& stop) { return StopName(stop.param); });

// A line that takes one byte a minute.
class TricklingLine : public FakeLineDevice {
 public:
  explicit TricklingLine(VirtualClock& clock) : FakeLineDevice(clock), clock_(clock) {}
  std::size_t Write(const uint8_t* bytes, std::size_t count) override {
    if (count == 0 || clock_.MonotonicMs() < nextMs_) return 0;
    nextMs_ = clock_.MonotonicMs() + 60'000;
    return FakeLineDevice::Write(bytes, 1);
  }

 private:
  VirtualClock& clock_;
  int64_t nextMs_ = 60'000;
};

// Such a line is slow, not gone.
TEST(TricklingLineTest, ALineThatTakesAByteAMinuteIsNeverLetGo) {
  VirtualClock clock;
  TricklingLine line(clock);
  ComPort port(line, clock, clock);
  port.AllocateQueues(1000, 1000);
  ASSERT_TRUE(port.OpenPort(1, 38400));
  port.SendText(std::string(30, 'x'), 0, [](std::string_view) {});
  while (clock.MonotonicMs() < 20 * 60'000 + 1000) port.DrainOutput(20);
  EXPECT_FALSE(port.hungUp());
  EXPECT_EQ(line.sent, std::string(20, 'x'));
}

// The reason names what held the output all the time: an XOFF that came after the line had
// already taken nothing for a while, or a line that takes nothing after the XON, is a line
// that took nothing.
struct MixedCase {
  const char* name;
  Stop first;
  Stop second;
  LineHold reason;
};

void PrintTo(const MixedCase& c, std::ostream* os) { *os << c.name; }

class MixedHoldTest : public HeldOutputTest, public ::testing::WithParamInterface<MixedCase> {};

TEST_P(MixedHoldTest, FourMinutesInAllAreOneStopNamedByWhatHeldItThroughout) {
  const MixedCase& c = GetParam();
  Begin(c.first);
  Send("abc");
  port.Flush();
  const int64_t start = clock.MonotonicMs();
  WaitUpTo(90'000);
  if (c.second != c.first) {
    Begin(c.second);
    End(c.first);
  }
  WaitUpTo(kLongestHoldMs);
  ASSERT_TRUE(port.heldTooLong());
  EXPECT_EQ(port.heldBy(), c.reason);
  EXPECT_LT(clock.MonotonicMs() - start, kLongestHoldMs + 1000);
}

INSTANTIATE_TEST_SUITE_P(
    Mixes, MixedHoldTest,
    ::testing::Values(MixedCase{"XoffThroughout", Stop::Xoff, Stop::Xoff, LineHold::FlowControl},
                      MixedCase{"XonToALineThatTakesNothing", Stop::Xoff, Stop::TakesNothing, LineHold::TookNothing},
                      MixedCase{"XoffOnALineThatTookNothing", Stop::TakesNothing, Stop::Xoff, LineHold::TookNothing},
                      MixedCase{"ClearToSendLowOnALineThatTookNothing", Stop::TakesNothing, Stop::ClearToSendLow,
                                LineHold::TookNothing}),
    [](const ::testing::TestParamInfo<MixedCase>& param) { return std::string(param.param.name); });

// With nothing to send, a line that would take nothing holds nothing; the count starts with
// the first byte it refuses.
TEST_F(HeldOutputTest, ALineWithNothingToSendIsNeverHeld) {
  line.writeLimit = 0;
  WaitUpTo(kLongestHoldMs + 60'000);
  EXPECT_FALSE(port.hungUp());
  Send("a");
  const int64_t start = clock.MonotonicMs();
  WaitUpTo(kLongestHoldMs + 60'000);
  EXPECT_TRUE(port.heldTooLong());
  EXPECT_GE(clock.MonotonicMs() - start, kLongestHoldMs);
}

}  // namespace
}  // namespace kestrine::terminal
