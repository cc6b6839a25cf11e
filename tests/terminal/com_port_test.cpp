/*
 * Drives the serial port's queues, flow control, timeouts and line loss over a fake device and a
 * virtual clock. Bytes from the device pass through the receive queue to TakeByte, while SendByte
 * and SendText fill the transmit queue, which the port empties into the device as the write limit,
 * XOFF and clear to send allow. Queues must be allocated before the port is opened, which the
 * fixture's Open does in that order. Tests hold the device back, act, and then compare what was
 * sent and how much virtual time the port spent waiting.
 */
#include "door/terminal/com_port.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/support/fake_line_device.h"
#include "tests/support/virtual_clock.h"

namespace kestrine::terminal {
namespace {

using testing::FakeLineDevice;
using testing::VirtualClock;

// Minus one converts to the largest std::size_t, a limit that no write can reach.
constexpr std::size_t kNoLimit = static_cast<std::size_t>(-1);

class ComPortTest : public ::testing::Test {
 protected:
  void Open(unsigned speed = 9600, int rxSize = 1000, int txSize = 1000) {
    port.AllocateQueues(rxSize, txSize);
    // A failed assertion here returns from this helper alone; the test that called it carries on.
    ASSERT_TRUE(port.OpenPort(1, speed));
  }
  std::string Received() {
    std::string bytes;
    uint8_t byte;
    while (port.TakeByte(byte)) bytes.push_back(static_cast<char>(byte));
    return bytes;
  }
  // Goes through the queue byte by byte, so the queue's size applies to each one; SendText may
  // collect more than that once the system has taken a write whole.
  void Send(std::string_view bytes) {
    for (char c : bytes) port.SendByte(static_cast<uint8_t>(c));
  }
  // As the writer sends a text, with no wait for a held line's room.
  void SendText(std::string_view text) {
    port.SendText(text, 0, [](std::string_view) {});
  }
  int64_t Elapsed() { return clock.MonotonicMs() - start; }
  void StartTiming() { start = clock.MonotonicMs(); }

  // Declared before the line and the port, which are both constructed from it.
  VirtualClock clock;
  FakeLineDevice line{clock};
  ComPort port{line, clock, clock};
  int64_t start = 0;
};

std::string Letters(std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text.push_back(static_cast<char>('A' + i % 26));
  return text;
}

TEST_F(ComPortTest, ReceiveQueueOfThousandHoldsNineHundredNinetyNine) {
  Open();
  std::string caller = Letters(1000);
  line.SendNow(caller);
  ASSERT_TRUE(port.InputWaiting());
  EXPECT_TRUE(port.rxOverflow());
  port.InjectByte('L');  // a local key finds the queue full as well
  // The oldest 999 bytes survive. The thousandth and the injected key are lost, and nothing
  // already queued is overwritten.
  EXPECT_EQ(Received(), caller.substr(0, 999));
}

TEST_F(ComPortTest, FullTransmitQueueWaitsHalfASecondThenDrops) {
  Open();
  line.writeLimit = 0;  // the line takes nothing
  std::string text = Letters(999);
  StartTiming();
  // Exactly what a queue of 1000 holds, so no byte has to wait yet.
  Send(text);
  EXPECT_EQ(Elapsed(), 0);
  EXPECT_FALSE(port.txTimeout());

  port.SendByte('!');
  // The one byte that finds the queue full waits its 500 ms and is then dropped, so the text sent
  // later lacks the exclamation mark.
  EXPECT_EQ(Elapsed(), 500);
  EXPECT_TRUE(port.txTimeout());

  line.writeLimit = kNoLimit;
  port.Pump();
  EXPECT_EQ(line.sent, text);
}

// A system that refused part of a write takes nothing at once any more: the queue keeps its
// size until a write goes whole again.
TEST_F(ComPortTest, AWriteRefusedInPartKeepsTheQueueAtItsSize) {
  Open(38400);
  // This write goes whole, after which the port may let texts grow beyond the queue. The refused
  // write of ten digits below has to take that back.
  SendText(Letters(300));
  port.Flush();
  ASSERT_EQ(line.sent.size(), 300u);
  line.sent.clear();
  line.writeLimit = 0;
  SendText("0123456789");
  port.Flush();
  StartTiming();
  const std::string text = Letters(1100);
  SendText(text);
  EXPECT_TRUE(port.txTimeout());
  // The ten waiting digits leave room for 989 of the 999 bytes. The other 111 letters each find
  // the queue full and wait 500 ms before they are dropped.
  EXPECT_EQ(Elapsed(), 111 * 500);
  line.writeLimit = kNoLimit;
  port.Flush();
  EXPECT_EQ(line.sent, ("0123456789" + text).substr(0, 999));
}

TEST_F(ComPortTest, RoomComingFreeEndsTheFullQueueWait) {
  // A size of 8 holds seven bytes, so the digits 1 to 7 fill it and the 8 has to wait.
  Open(9600, 1000, 8);
  line.writeLimit = 0;
  Send("1234567");
  StartTiming();
  clock.At(120, [this] { line.writeLimit = kNoLimit; });
  port.SendByte('8');
  EXPECT_GE(Elapsed(), 120);
  // The wait has to end soon after room appears at 120 ms; the range leaves space for the interval
  // at which the port looks again.
  EXPECT_LT(Elapsed(), 500);
  EXPECT_FALSE(port.txTimeout());
  EXPECT_EQ(line.sent, "12345678");
}

TEST_F(ComPortTest, QueuesKeepOrderAcrossTheirEnds) {
  Open(9600, 8, 8);
  std::string expectedOut, expectedIn, received;
  for (int round = 0; round < 6; ++round) {
    // The chunks come to 5, 5, 5, 2, 6 and 6 bytes. None exceeds the seven a queue of 8 can hold,
    // so nothing is dropped, while the 29 bytes together pass the end of each queue several times.
    std::string chunk = Letters(5 + static_cast<std::size_t>(round) % 3).substr(round % 4);
    line.writeLimit = round % 2 == 0 ? 0 : 3;  // held back, or taken a few at a time
    Send(chunk);
    line.writeLimit = kNoLimit;
    port.Pump();
    expectedOut += chunk;

    line.SendNow(chunk);
    received += Received();
    expectedIn += chunk;
  }
  EXPECT_EQ(line.sent, expectedOut);
  EXPECT_EQ(received, expectedIn);
  EXPECT_FALSE(port.rxOverflow());
}

TEST_F(ComPortTest, XoffPausesAndXonResumesWithoutReachingTheQueue) {
  Open();
  // The literal is divided because b is a hex digit and would otherwise become part of the escape.
  // The letter after the XOFF must still arrive: the hold stops output, not input.
  line.SendNow("a\x13" "b");
  port.SendByte('X');
  // Nothing pumped the port in between, so SendByte itself has to take in the XOFF before it
  // writes.
  EXPECT_EQ(line.sent, "");
  EXPECT_TRUE(port.txStopped());

  line.SendNow("\x11" "c");
  port.Pump();
  EXPECT_EQ(line.sent, "X");
  EXPECT_FALSE(port.txStopped());
  EXPECT_EQ(Received(), "abc");
}

TEST_F(ComPortTest, DrainOutputGivesUpAfterItsTimeWhileHeldByXoff) {
  Open();
  line.SendNow("\x13");
  port.SendByte('X');
  StartTiming();
  port.DrainOutput(3);
  // The argument counts seconds, and the whole time is used up because no XON comes.
  EXPECT_EQ(Elapsed(), 3000);
  EXPECT_EQ(line.sent, "");
  EXPECT_FALSE(port.InputWaiting());
}

TEST_F(ComPortTest, DrainOutputWakesForTheXonThatArrivesWhileItWaits) {
  Open();
  line.SendNow("\x13");
  port.SendByte('X');
  line.Send("\x11", 700);
  StartTiming();
  port.DrainOutput(20);
  // Exactly 700 ms: the arriving byte itself wakes the wait, with no interval to run out first.
  EXPECT_EQ(Elapsed(), 700);
  EXPECT_EQ(line.sent, "X");
  EXPECT_FALSE(port.InputWaiting());
}

TEST_F(ComPortTest, DrainOutputReturnsAtOnceWhenNothingIsLeft) {
  Open();
  Send("hello");
  // Counting waits as well as time also catches a wait of zero length, which the clock alone would
  // not show.
  int64_t waits = clock.waitCount();
  StartTiming();
  port.DrainOutput(20);
  EXPECT_EQ(Elapsed(), 0);
  EXPECT_EQ(clock.waitCount(), waits);
}

TEST_F(ComPortTest, DrainOutputWaitsForWhatTheSystemStillHolds) {
  Open(9600);
  Send("hello");
  // The port's own queue is empty by now; these 50 bytes stand for output the system has accepted
  // but not yet sent, and draining has to wait for them too.
  line.outputPending = 50;
  clock.At(400, [this] { line.outputPending = 0; });
  StartTiming();
  port.DrainOutput(20);
  EXPECT_GE(Elapsed(), 400);
  EXPECT_LT(Elapsed(), 500);
}

// Catching up waits only where the line can be behind: where the system takes everything at
// once, what is queued stays for the next write, and the screen leaves in one piece.
TEST_F(ComPortTest, CatchUpWaitsOnlyForALineThatCanBeBehind) {
  struct Case {
    const char* name;
    std::function<void()> setUp;  // after a first screen the system took at once
    bool waits;
  };
  const Case cases[] = {
      {"a pseudo-terminal", [] {}, false},
      {"a serial line, whose system holds what it sends", [this] {
         line.outputPending = 400;
         SendText(Letters(300));
         port.Flush();
         // clock.At takes a point in time, not a delay, so the current time is added.
         clock.At(clock.MonotonicMs() + 400, [this] { line.outputPending = 0; });
       }, true},
      {"held by the caller's XOFF", [this] {
         line.SendNow("\x13");
         port.Pump();
       }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the serial case may have left pending, so that each case starts from a line that
    // is not behind.
    line.outputPending = 0;
    Open(38400);
    SendText(Letters(600));
    port.Flush();
    c.setUp();
    const int writes = line.writeCount;
    const std::size_t sent = line.sent.size();
    SendText("picture");
    StartTiming();
    port.CatchUp(3);
    EXPECT_EQ(Elapsed() > 0, c.waits);
    if (!c.waits) {
      // An unchanged write count shows that the text is still queued. The next flush then sends
      // both texts in a single write, which is what keeps a screen in one piece.
      EXPECT_EQ(line.writeCount, writes) << "held for the next write";
      SendText(" and the rest");
      port.Flush();
      EXPECT_EQ(line.writeCount, writes + 1);
      EXPECT_EQ(line.sent.substr(sent), "picture and the rest");
    }
    line.SendNow("\x11");
    port.ClosePort();
    line.sent.clear();
  }
}

TEST_F(ComPortTest, ClearToSendGatesOutputOnlyWithCtsFlow) {
  Open();
  line.clearToSend = false;
  port.SendByte('a');
  // Clear to send is already low here, but it has no effect until the flow control is switched on.
  EXPECT_EQ(line.sent, "a");

  port.SetCtsFlow(true);
  port.SendByte('b');
  StartTiming();
  port.DrainOutput(1);
  EXPECT_EQ(Elapsed(), 1000);
  EXPECT_EQ(line.sent, "a");

  clock.At(clock.MonotonicMs() + 230, [this] { line.clearToSend = true; });
  StartTiming();
  port.DrainOutput(20);
  EXPECT_EQ(line.sent, "ab");
  // The line state is noticed a little after it changes, so the time has a range where the tests
  // of XON expect an exact value.
  EXPECT_GE(Elapsed(), 230);
  EXPECT_LT(Elapsed(), 300);
}

// The two ways the caller's side holds the output.
enum class Hold { Xoff, ClearToSendLow };
// Serves both as failure text and as test name suffix, so it keeps to letters, which googletest
// accepts in names.
std::string HoldName(Hold hold) { return hold == Hold::Xoff ? "Xoff" : "ClearToSendLow"; }
void PrintTo(Hold hold, std::ostream* os) { *os << HoldName(hold); }

// ComPortTest already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class ComPortHoldTest : public ComPortTest, public ::testing::WithParamInterface<Hold> {
 protected:
  void StartHold() {
    if (GetParam() == Hold::Xoff) {
      // This hold begins when the port reads the byte, whereas clear to send is a state the port
      // looks up, and it counts just while CTS flow is on.
      line.SendNow("\x13");
    } else {
      port.SetCtsFlow(true);
      line.clearToSend = false;
    }
  }
  void EndHold() {
    if (GetParam() == Hold::Xoff) {
      line.SendNow("\x11");
    } else {
      line.clearToSend = true;
    }
  }
};

TEST_P(ComPortHoldTest, AHoldOfFourMinutesLosesTheLineAndDropsWhatWaits) {
  Open();
  StartHold();
  Send("abc");
  StartTiming();
  // Thirteen drains of 20 seconds allow 260 seconds, more than the four minutes of the limit; the
  // loop stops as soon as the line is given up.
  for (int i = 0; i < 13 && !port.hungUp(); ++i) port.DrainOutput(20);
  EXPECT_TRUE(port.hungUp());
  EXPECT_TRUE(port.heldTooLong());
  EXPECT_GE(Elapsed(), kLongestHoldMs);
  EXPECT_LT(Elapsed(), kLongestHoldMs + 1000);
  EXPECT_FALSE(port.CarrierPresent());
  // Even with the hold gone the three bytes must not go out, since the line counts as lost from
  // here on.
  EndHold();
  port.DrainOutput(20);
  EXPECT_EQ(line.sent, "") << "queued output is dropped, not sent late";
}

TEST_P(ComPortHoldTest, ABreakInTheHoldStartsTheCountAfresh) {
  Open();
  StartHold();
  Send("a");
  for (int i = 0; i < 11; ++i) port.DrainOutput(20);  // 3 minutes 40 seconds
  EndHold();
  port.DrainOutput(20);
  EXPECT_EQ(line.sent, "a");
  StartHold();
  Send("b");
  // Each hold lasts 220 seconds, below the limit of 240, but the two add up to 440. The port
  // therefore has to restart its count when output moves again between them.
  for (int i = 0; i < 11; ++i) port.DrainOutput(20);
  EXPECT_FALSE(port.hungUp()) << "two short holds are no long one";
  EXPECT_TRUE(port.CarrierPresent());
  EndHold();
  port.DrainOutput(20);
  EXPECT_EQ(line.sent, "ab");
}

// Once a write has shown that the system takes everything at once, texts collect beyond the
// queue's size; not while the line is held: there the queue keeps its size, and a byte that
// finds it full waits half a second and is dropped.
TEST_P(ComPortHoldTest, AHeldLineKeepsTheQueueAtItsSizeWhereOutputIsTakenAtOnce) {
  Open(38400);
  SendText(Letters(300));
  port.Flush();
  ASSERT_EQ(line.sent.size(), 300u) << "taken at once";
  line.sent.clear();
  StartHold();
  port.Pump();  // the port's next operation finds the hold
  const std::string text = Letters(1100);
  StartTiming();
  SendText(text);
  EXPECT_TRUE(port.txTimeout());
  // Of 1100 letters 999 fit, so 101 bytes wait 500 ms each, 50.5 seconds in all.
  EXPECT_EQ(Elapsed(), 101 * 500) << "each byte that found the queue full";
  EndHold();
  port.Pump();
  EXPECT_EQ(line.sent, text.substr(0, 999));
}

INSTANTIATE_TEST_SUITE_P(Kinds, ComPortHoldTest, ::testing::Values(Hold::Xoff, Hold::ClearToSendLow),
                         [](const ::testing::TestParamInfo<Hold>& hold) { return HoldName(hold.param); });

// The given speed is held between 110 and 57600 to become portSpeed. Among these cases 14400 is
// the one where the line runs at another speed, 9600. The pause follows portSpeed: 14400 pauses
// for 3 ms although its line speed alone would give 1.
struct SpeedCase {
  unsigned given;
  unsigned portSpeed;
  unsigned lineSpeed;
  int purgePauseMs;
};

void PrintTo(const SpeedCase& c, std::ostream* os) {
  *os << c.given << " asked: port " << c.portSpeed << ", line " << c.lineSpeed << ", pauses of " << c.purgePauseMs
      << " ms";
}

class ComPortSpeedTest : public ComPortTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(ComPortSpeedTest, ClampsRunsAtTheTableSpeedAndPausesByPortSpeed) {
  const SpeedCase& speed = GetParam();
  Open(speed.given);
  EXPECT_EQ(port.portSpeed(), speed.portSpeed);
  EXPECT_EQ(port.lineSpeed(), speed.lineSpeed);
  EXPECT_EQ(line.openedSpeed, speed.lineSpeed);

  // One pause, then one after each byte taken.
  line.SendNow("abc");
  StartTiming();
  port.PurgeInput();
  // Three bytes make four pauses; at 110 that is 4 times 90, so 360 ms.
  EXPECT_EQ(Elapsed(), 4 * speed.purgePauseMs);
  EXPECT_FALSE(port.InputWaiting());
}

INSTANTIATE_TEST_SUITE_P(Speeds, ComPortSpeedTest,
                         ::testing::Values(SpeedCase{0, 110, 110, 90},
                                           SpeedCase{100, 110, 110, 90},
                                           SpeedCase{300, 300, 300, 33},
                                           SpeedCase{2400, 2400, 2400, 4},
                                           SpeedCase{9600, 9600, 9600, 1},
                                           SpeedCase{14400, 14400, 9600, 3},
                                           SpeedCase{19200, 19200, 19200, 3},
                                           SpeedCase{28800, 28800, 28800, 3},
                                           SpeedCase{57600, 57600, 57600, 3},
                                           SpeedCase{100000, 57600, 57600, 3}),
                         [](const ::testing::TestParamInfo<SpeedCase>& param) {
                           // googletest requires suffixes that are unique within the suite; the
                           // given speeds differ, so they serve.
                           return "Asked" + std::to_string(param.param.given);
                         });

TEST_F(ComPortTest, PurgeInputSwallowsWhatArrivesWithinAPauseAndNoMore) {
  Open(2400);  // 4 ms pauses
  line.SendNow("ab");
  // Arrives during the first 4 ms pause and is purged with a and b. One pause and three more after
  // the bytes end at 16 ms, well before d comes at 30.
  line.Send("c", 3);
  line.Send("d", 30);
  port.PurgeInput();
  // Lets time pass until d has arrived; without it Received would find nothing.
  clock.Wait(kWaitLineInput, 100);
  EXPECT_EQ(Received(), "d");
}

// A line that keeps sending (noise, a stuck modem) would otherwise hold the door in the purge
// as long as it sends.
TEST_F(ComPortTest, PurgeInputEndsWithinASecondOnALineThatNeverFallsQuiet) {
  Open(2400);  // 4 ms pauses
  // A byte every 2 ms, for ten seconds.
  std::function<void()> sendMore = [this, &sendMore] {
    // Stops the chain after ten seconds, so a purge without a limit would still end and fail the
    // upper bound instead of hanging the test.
    if (clock.MonotonicMs() >= 10000) return;
    line.SendNow("x");
    // The function schedules itself through a reference to the local variable, which therefore has
    // to outlive any step that still runs.
    line.AddStep(2, sendMore);
  };
  line.AddStep(0, sendMore);
  StartTiming();
  port.PurgeInput();
  EXPECT_GE(Elapsed(), 1000);
  // One second plus two pauses of 4 ms, as the limit can pass while a pause is under way.
  EXPECT_LE(Elapsed(), 1004 + 4);
  EXPECT_FALSE(port.InputWaiting()) << "what had come by then is thrown away with the rest";
}

struct EnterCase {
  const char* name;
  std::string caller;
  std::string keys;
};

void PrintTo(const EnterCase& c, std::ostream* os) { *os << c.name; }

class ComPortEnterTest : public ComPortTest, public ::testing::WithParamInterface<EnterCase> {};

TEST_P(ComPortEnterTest, TheSecondByteOfATelnetEnterIsDropped) {
  // The bytes come in one piece here; the test of the split Enter covers a pair divided between
  // two reads.
  Open();
  line.SendNow(GetParam().caller);
  EXPECT_EQ(Received(), GetParam().keys);
}

using namespace std::string_literals;
// The s suffix keeps the NUL bytes, where a plain literal would end at the first one. Just one
// byte after a CR is dropped: CR LF LF gives CR LF. In TwoEnters the first CR is followed by
// another CR, which is a key of its own, so three CRs remain. In FlowControlBetween the XOFF is
// removed first and the LF still counts as the byte after the CR.
INSTANTIATE_TEST_SUITE_P(
    Enter, ComPortEnterTest,
    ::testing::Values(EnterCase{"CrLf", "\r\n", "\r"}, EnterCase{"CrNul", "\r\0"s, "\r"},
                      EnterCase{"LoneLf", "\n", "\n"}, EnterCase{"LoneNul", "\0"s, "\0"s},
                      EnterCase{"LfAfterLetter", "a\nb\0"s, "a\nb\0"s},
                      EnterCase{"SecondLfIsAKey", "\r\n\n", "\r\n"},
                      EnterCase{"TwoEnters", "\r\r\n\r\0"s, "\r\r\r"},
                      EnterCase{"LfBeforeCr", "\n\r", "\n\r"},
                      EnterCase{"FlowControlBetween", "\r\x13\n\x11", "\r"}),
    [](const ::testing::TestParamInfo<EnterCase>& test) { return std::string(test.param.name); });

TEST_F(ComPortTest, EnterSplitAcrossTwoReadsIsStillOneKey) {
  Open();
  line.SendNow("x\r");
  uint8_t byte;
  ASSERT_TRUE(port.TakeByte(byte));
  ASSERT_TRUE(port.TakeByte(byte));
  EXPECT_EQ(byte, '\r');
  // The queue was emptied between the two halves, so the port has to remember the CR beyond the
  // read that delivered it.
  line.SendNow("\ny");
  EXPECT_EQ(Received(), "y");
}

TEST_F(ComPortTest, AfterAHangUpOutputIsDiscardedWithoutWaiting) {
  Open();
  line.writeLimit = 0;
  Send("queued");
  line.hungUp = true;
  // Both counters are noted before the port has had a chance to see the hang-up, so even one
  // further write or wait would show.
  int writes = line.writeCount;
  int64_t waits = clock.waitCount();
  StartTiming();
  Send(Letters(3000));  // enough to fill the queue three times over
  port.DrainOutput(20);
  port.PurgeInput();
  EXPECT_EQ(Elapsed(), 0);
  EXPECT_EQ(clock.waitCount(), waits);
  EXPECT_EQ(line.writeCount, writes);
  EXPECT_EQ(line.sent, "");
  EXPECT_FALSE(port.txTimeout());
  EXPECT_TRUE(port.hungUp());
  EXPECT_FALSE(port.CarrierPresent());  // whatever the modem line still says
}

TEST_F(ComPortTest, AHangUpEndsAWaitForOutput) {
  Open();
  line.SendNow("\x13");
  port.SendByte('X');
  line.HangUpAfter(300);
  StartTiming();
  port.DrainOutput(20);
  // The hang-up itself ends the wait, long before the 20 seconds are over.
  EXPECT_EQ(Elapsed(), 300);
  EXPECT_FALSE(port.CarrierPresent());
}

TEST_F(ComPortTest, CarrierFollowsCarrierDetect) {
  // The carrier needs an open port; after that the answer follows the modem line at each call.
  EXPECT_FALSE(port.CarrierPresent());  // not open
  Open();
  EXPECT_TRUE(port.CarrierPresent());
  line.carrier = false;
  EXPECT_FALSE(port.CarrierPresent());
}

TEST_F(ComPortTest, ClosePortIsHarmlessWhenNotOpenAndAbandonsQueuedOutput) {
  port.ClosePort();
  // Closing a port that is not open must not reach the device; the two closes further down
  // likewise count as one.
  EXPECT_EQ(line.closeCount, 0);

  Open();
  line.writeLimit = 0;
  port.SendByte('a');
  port.ClosePort();
  port.ClosePort();
  EXPECT_EQ(line.closeCount, 1);
  EXPECT_FALSE(port.portOpen());

  line.writeLimit = kNoLimit;
  // Opened without allocating again: the queues outlive a close, but the byte left in them must be
  // gone.
  ASSERT_TRUE(port.OpenPort(1, 9600));
  port.Pump();
  EXPECT_EQ(line.sent, "");
}

TEST_F(ComPortTest, OpeningAnOpenPortClosesItFirst) {
  Open();
  ASSERT_TRUE(port.OpenPort(2, 2400));
  EXPECT_EQ(line.openCount, 2);
  EXPECT_EQ(line.closeCount, 1);
  EXPECT_EQ(line.openedCom, 2);
}

TEST_F(ComPortTest, ComNumbersOutsideOneToFourAreHeldToThem) {
  port.AllocateQueues(1000, 1000);
  // Values below the range become 1 and values above it become 4, so the open goes ahead with a
  // port in range.
  for (auto [given, opened] : {std::pair{0, 1}, {-3, 1}, {4, 4}, {9, 4}}) {
    SCOPED_TRACE(given);
    ASSERT_TRUE(port.OpenPort(given, 9600));
    EXPECT_EQ(line.openedCom, opened);
  }
}

TEST_F(ComPortTest, APortThatDidNotOpenSendsNothingAndHasNoCarrier) {
  line.openSucceeds = false;
  port.AllocateQueues(1000, 1000);
  EXPECT_FALSE(port.OpenPort(1, 9600));
  StartTiming();
  Send("hello");
  port.DrainOutput(20);
  // With no open port the bytes are discarded at once, with no full queue or drain to wait for.
  EXPECT_EQ(Elapsed(), 0);
  EXPECT_EQ(line.writeCount, 0);
  EXPECT_FALSE(port.CarrierPresent());
  EXPECT_FALSE(port.InputWaiting());
}

TEST_F(ComPortTest, LocalKeysQueueBehindWhatTheCallerHasSent) {
  Open();
  line.SendNow("ab");
  // Nothing has read the line yet, so InjectByte has to take in the waiting ab before it adds its
  // own key; otherwise L would come first.
  port.InjectByte('L');
  line.SendNow("c");
  EXPECT_EQ(Received(), "abLc");
}

}  // namespace
}  // namespace kestrine::terminal
