// Asking the caller's terminal which character set it reads: the answer decides, the answer
// is never a key, and nothing the caller types meanwhile is lost.
#include "door/terminal/charset_probe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/caller_screen.h"
#include "tests/support/fake_line_device.h"
#include "tests/support/virtual_clock.h"

namespace kestrine::terminal {
namespace {

using testing::FakeLineDevice;
using testing::VirtualClock;

// The three bytes E2 8C 82 are one character in UTF-8 but three glyphs in code page 437. Starting
// from column 1 after the carriage return, the cursor then stands at column 2 or column 4, which
// is what the request asks about. The three blanks between the last two returns cover either
// width.
constexpr std::string_view kProbeOnTheLine = "\r\xE2\x8C\x82\x1b[6n\r   \r";

struct AnswerCase {
  const char* name;
  std::string callerSends;  // while the door waits, at once
  ProbeAnswer answer;
  LineCharset charset;
  std::string keysAfter;  // what the key reading that follows gets, in code page 437
  std::string log;
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

// The rows in these answers differ on purpose: only the column decides. Bytes that form no
// complete answer must come back as keys, in the order typed. In the last case C3 A9 is an e with
// an acute accent, which the key reading gets as the single byte 82.
const std::vector<AnswerCase> kAnswerCases = {
    {"OneColumnIsUtf8", "\x1b[12;2R", ProbeAnswer::Utf8, LineCharset::Utf8, "", "caller's terminal: UTF-8"},
    {"ThreeColumnsIsCodePage437", "\x1b[1;4R", ProbeAnswer::Cp437, LineCharset::Cp437, "",
     "caller's terminal: code page 437"},
    {"AnyOtherColumnIsCodePage437", "\x1b[25;7R", ProbeAnswer::Unknown, LineCharset::Cp437, "",
     "caller's terminal: an answer of neither kind (column 7); code page 437"},
    {"GarbageIsKeysAndNoAnswer", "x\x1b[5;R\x1b[Q", ProbeAnswer::NoAnswer, LineCharset::Cp437, "x\x1b[5;R\x1b[Q",
     "caller's terminal did not answer; code page 437"},
    {"AKeyBeforeTheAnswerIsKept", "N\x1b[3;2R", ProbeAnswer::Utf8, LineCharset::Utf8, "N",
     "caller's terminal: UTF-8"},
    {"AnArrowBeforeTheAnswerIsKept", "\x1b[A\x1b[9;4R", ProbeAnswer::Cp437, LineCharset::Cp437, "\x1b[A",
     "caller's terminal: code page 437"},
    {"AnEscapeThatBeginsTheAnswer", "\x1b\x1b[9;2R", ProbeAnswer::Utf8, LineCharset::Utf8, "\x1b",
     "caller's terminal: UTF-8"},
    {"Utf8TypedAfterTheAnswerIsReadAsUtf8", "\x1b[9;2R\xC3\xA9!", ProbeAnswer::Utf8, LineCharset::Utf8, "\x82!",
     "caller's terminal: UTF-8"},
};

class ProbeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    port.AllocateQueues(0, 0);
    ASSERT_TRUE(port.OpenPort(1, 38400));
  }
  // Drains the port until it has no byte left, so call it after the probe, once the character set
  // that typed bytes are read in is settled.
  std::string Keys() {
    std::string keys;
    uint8_t byte;
    while (port.TakeByte(byte)) keys.push_back(static_cast<char>(byte));
    return keys;
  }

  // The order of these three matters: the line is built on the clock and the port on both. The
  // clock is passed twice because it serves as the time source and as the waiter.
  VirtualClock clock;
  FakeLineDevice line{clock};
  ComPort port{line, clock, clock};
};

class ProbeAnswers : public ProbeTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(ProbeAnswers, DecideTheLinesCharacterSet) {
  const AnswerCase& c = GetParam();
  line.Send(c.callerSends);
  const CharsetProbe probe = ProbeCallerCharset(port, clock, clock);
  EXPECT_EQ(probe.answer, c.answer);
  EXPECT_EQ(probe.charset, c.charset);
  // The probe must set the port's character set itself, not just report it.
  EXPECT_EQ(port.charset(), c.charset);
  EXPECT_EQ(ProbeLogLine(probe), c.log);
  EXPECT_EQ(Keys(), c.keysAfter);
  // The same bytes go out whatever the answer, so the rubbing out also happens when none comes.
  EXPECT_EQ(line.sent, kProbeOnTheLine);
}

INSTANTIATE_TEST_SUITE_P(Terminals, ProbeAnswers, ::testing::ValuesIn(kAnswerCases),
                         [](const ::testing::TestParamInfo<AnswerCase>& param) { return param.param.name; });

TEST_F(ProbeTest, AnAnswerWithinTheSecondEndsTheWaitThen) {
  line.Send("\x1b[1;2R", 300);
  ASSERT_EQ(ProbeCallerCharset(port, clock, clock).answer, ProbeAnswer::Utf8);
  // Virtual time moves only by waiting, so exactly 300 shows that the probe stopped at the answer
  // and did not sit out the full second.
  EXPECT_EQ(clock.MonotonicMs(), 300);
}

TEST_F(ProbeTest, NoAnswerIsCodePage437AfterOneSecondAndAKeyTypedMeanwhileIsRead) {
  line.Send("Q", 400);
  const CharsetProbe probe = ProbeCallerCharset(port, clock, clock);
  EXPECT_EQ(probe.answer, ProbeAnswer::NoAnswer);
  EXPECT_EQ(port.charset(), LineCharset::Cp437);
  // The key at 400 ms neither ends the wait nor starts the second again.
  EXPECT_EQ(clock.MonotonicMs(), kCharsetProbeWaitMs);
  EXPECT_LE(clock.waitCount(), 3) << "the wait sleeps; it never looks again and again";
  EXPECT_EQ(Keys(), "Q");
}

TEST_F(ProbeTest, AnAnswerAfterTheSecondIsNoAnswer) {
  line.Send("\x1b[1;2R", kCharsetProbeWaitMs + 1);
  EXPECT_EQ(ProbeCallerCharset(port, clock, clock).answer, ProbeAnswer::NoAnswer);
  EXPECT_EQ(port.charset(), LineCharset::Cp437);
}

TEST_F(ProbeTest, ALineThatGoesEndsTheWaitAtOnce) {
  line.HangUpAfter(100);
  EXPECT_EQ(ProbeCallerCharset(port, clock, clock).answer, ProbeAnswer::NoAnswer);
  EXPECT_EQ(clock.MonotonicMs(), 100);
}

// What either kind of terminal drew is rubbed out: the caller's screen is as it was.
TEST_F(ProbeTest, LeavesTheCallersLineBlank) {
  testing::CallerScreen screen;
  screen.Feed("\x1b[5;1H");
  // Column 4 of row 5 is where a code page 437 terminal starting at column 1 stands after three
  // glyphs, so the answer agrees with the screen.
  line.Send("\x1b[5;4R");
  (void)ProbeCallerCharset(port, clock, clock);
  screen.Feed(line.sent);
  EXPECT_EQ(screen.Text(1, 5, 80), std::string(80, ' '));
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.CursorRow(), 5);
}

}  // namespace
}  // namespace kestrine::terminal
