/*
 * Opens the caller's line on a fake device and checks the reported outcome, the notices on the
 * local console, and how much virtual time passed. The fixture ties device, keyboard, console and
 * port to one clock. A test first sets the carrier, the two mode flags and any scripted keys, then
 * calls Open, which hands the flags on as they are at that moment. Nothing waits in real time, so
 * elapsed times can be compared to the millisecond.
 */
#include "door/terminal/caller_line.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/fake_line_device.h"
#include "tests/support/scripted_keyboard.h"
#include "tests/support/virtual_clock.h"

namespace kestrine::terminal {
namespace {

using testing::FakeLineDevice;
using testing::ScriptedKeyboard;
using testing::VirtualClock;

// The blank at the end belongs to the text. The comparison therefore takes sizeof - 1 characters
// of the raw row and not Row(), which would cut it off.
constexpr char kNoCarrier[] =
    ">>>>>>>>>>>>>>>         Carrier NOT detected        <<<<<<<<<<<<<<< ";
constexpr char kTakeOver[] =
    "SYSOP :-> To Use Locally through your bbs PRESS ANY KEY NOW!  <<<<<< ";

class CallerLineTest : public ::testing::Test {
 protected:
  CallerLine Open(std::string_view portLine = "COM 2", unsigned speed = 2400) {
    return OpenCallerLine(port, console, clock, clock, portLine, speed, localMode, takeoverAllowed);
  }
  // The row's text without its trailing blanks.
  std::string Row(int row) {
    std::string text = console.screen().RowText(row);
    // For a blank row find_last_not_of returns npos, and adding 1 wraps it round to 0, so the
    // result is an empty string.
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  // Masks off the background and blink bits, so the checks depend on the foreground colour alone.
  uint8_t Foreground(int column, int row) { return console.screen().At(column, row).attribute & 0x0F; }
  // The notice stands on row 1 in either case. With the offer, its text is on row 4 and the cursor
  // has moved to row 5; without it, row 4 must stay blank.
  void ExpectNoCarrierScreen(bool offered) {
    EXPECT_EQ(console.screen().RowText(1).substr(0, sizeof kNoCarrier - 1), kNoCarrier);
    EXPECT_EQ(Foreground(1, 1), static_cast<uint8_t>(Colour::Green));
    EXPECT_EQ(Row(2), "");
    EXPECT_EQ(Row(3), "");
    if (offered) {
      EXPECT_EQ(console.screen().RowText(4).substr(0, sizeof kTakeOver - 1), kTakeOver);
      EXPECT_EQ(Foreground(1, 4), static_cast<uint8_t>(Colour::Red));
      EXPECT_EQ(console.CursorRow(), 5);
    } else {
      EXPECT_EQ(Row(4), "") << "the local screen may be the caller's own terminal";
    }
  }
  int64_t Elapsed() { return clock.MonotonicMs() - start; }

  // Has to come first among the members, because those below are constructed from it; line and
  // keyboard likewise precede the port and console that use them.
  VirtualClock clock;
  FakeLineDevice line{clock};
  ScriptedKeyboard keyboard{clock};
  LocalConsole console{keyboard, clock, clock, nullptr};
  ComPort port{line, clock, clock};
  bool localMode = false;
  bool takeoverAllowed = false;
  int64_t start = clock.MonotonicMs();
};

TEST_F(CallerLineTest, ARemoteCallWithCarrierOpensThePortAndSaysNothing) {
  const CallerLine opened = Open("COM 2", 14400);
  EXPECT_TRUE(opened.opened);
  EXPECT_EQ(opened.outcome, LineOutcome::Ready);
  EXPECT_EQ(line.openedCom, 2);
  EXPECT_EQ(port.portSpeed(), 14400u);
  // The port keeps 14400 as its own speed while the device is opened at 9600.
  EXPECT_EQ(line.openedSpeed, 9600u);
  EXPECT_TRUE(port.ctsFlow());
  EXPECT_EQ(console.screen().Dump(), ScreenModel().Dump());
  EXPECT_EQ(Elapsed(), 0);

  // Queues of 1000.
  line.SendNow(std::string(1000, 'a'));
  EXPECT_TRUE(port.InputWaiting());
  // A queue of 1000 has room for 999 bytes, so exactly one of these is too many; a larger queue
  // would not overflow here.
  EXPECT_TRUE(port.rxOverflow());
}

TEST_F(CallerLineTest, LocalPlayOpensThePortTooButNeverAsksForTheCarrier) {
  // With the carrier gone, a Ready outcome and an untouched screen show that the carrier played no
  // part.
  line.carrier = false;
  localMode = true;
  const CallerLine opened = Open();
  EXPECT_TRUE(opened.opened);
  EXPECT_EQ(opened.outcome, LineOutcome::Ready);
  EXPECT_TRUE(line.isOpen);
  EXPECT_EQ(console.screen().Dump(), ScreenModel().Dump());
}

TEST_F(CallerLineTest, WithoutCarrierAndWithoutTheSysopsSwitchNoKeyIsAskedFor) {
  line.carrier = false;
  // The key would arrive in time if anyone waited for it, so zero elapsed time proves that the
  // wait was skipped.
  keyboard.Type("k", 3000);
  EXPECT_EQ(Open().outcome, LineOutcome::NoCarrier);
  EXPECT_EQ(Elapsed(), 0) << "nobody waits for a key";
  EXPECT_TRUE(line.isOpen) << "the caller of this closes it";
  EXPECT_EQ(line.sent, "");
  ExpectNoCarrierScreen(false);
}

TEST_F(CallerLineTest, WithoutCarrierTheSysopWhoAskedForItTakesTheCallWithAKey) {
  takeoverAllowed = true;
  line.carrier = false;
  keyboard.Type("k", 3000);
  EXPECT_EQ(Open().outcome, LineOutcome::TakenLocally);
  EXPECT_EQ(Elapsed(), 3000);
  // The key that takes the call ends the wait but is not used up; it is still there for whoever
  // reads the console next.
  EXPECT_TRUE(console.KeyWaiting());
  EXPECT_EQ(console.ReadKey(), 'k');
  EXPECT_TRUE(line.isOpen);
  EXPECT_EQ(line.sent, "");
  ExpectNoCarrierScreen(true);
}

TEST_F(CallerLineTest, WithoutCarrierAKeyTooLateLeavesTheCallWithoutCarrier) {
  takeoverAllowed = true;
  line.carrier = false;
  // One millisecond past the five seconds the wait lasts, so the key misses it by the smallest
  // step of the clock.
  keyboard.Type("k", 5001);
  EXPECT_EQ(Open().outcome, LineOutcome::NoCarrier);
  EXPECT_EQ(Elapsed(), 5000);
  EXPECT_EQ(line.sent, "");
  ExpectNoCarrierScreen(true);
}

TEST_F(CallerLineTest, APortThatDidNotOpenIsReportedWithItsReasonAndLocalPlayGoesOn) {
  line.openSucceeds = false;
  localMode = true;
  const CallerLine opened = Open();
  EXPECT_FALSE(opened.opened);
  EXPECT_EQ(opened.openError, "fake line: it does not open");
  // In local play a failed open does not change the outcome; opened and openError are what report
  // it.
  EXPECT_EQ(opened.outcome, LineOutcome::Ready);
  EXPECT_EQ(Row(1), "Error in Opening Port");
  EXPECT_EQ(console.CursorRow(), 2);
  EXPECT_EQ(console.CursorColumn(), 1);
}

TEST_F(CallerLineTest, ARemoteCallOnAPortThatDidNotOpenGoesTheNoCarrierWay) {
  // Both passes share one console, so the second also shows that the notice starts at row 1 again,
  // over what the first pass left there.
  for (bool allowed : {false, true}) {
    SCOPED_TRACE(allowed ? "with the switch" : "without it");
    takeoverAllowed = allowed;
    line.openSucceeds = false;
    keyboard.Type("x", 100);
    const CallerLine opened = Open();
    EXPECT_FALSE(opened.opened);
    EXPECT_EQ(opened.outcome, allowed ? LineOutcome::TakenLocally : LineOutcome::NoCarrier);
    ExpectNoCarrierScreen(allowed);
    console.FlushKeyboard();
  }
}

TEST_F(CallerLineTest, OnlyTheFourExactPortLinesChooseAPortAndTheRestOpenComOne) {
  struct Case {
    const char* portLine;
    int comNumber;
  };
  // The match is exact: a missing blank, lower case, or a blank before or after the text is enough
  // to fall back to port 1, as are numbers outside 1 to 4.
  for (const Case& c : {Case{"COM 1", 1}, Case{"COM 2", 2}, Case{"COM 3", 3}, Case{"COM 4", 4},
                        Case{"COM 5", 1}, Case{"COM 0", 1}, Case{"COM2", 1}, Case{"com 2", 1},
                        Case{"COM 2 ", 1}, Case{" COM 3", 1}, Case{"", 1}}) {
    SCOPED_TRACE(c.portLine);
    EXPECT_EQ(ComNumberForPortLine(c.portLine), c.comNumber);
    // Opens again without closing, so each pass also relies on the port giving up its previous
    // opening.
    Open(c.portLine);
    EXPECT_EQ(line.openedCom, c.comNumber);
  }
}

}  // namespace
}  // namespace kestrine::terminal
