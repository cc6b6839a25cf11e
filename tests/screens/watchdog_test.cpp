// The watchdog of a key wait: the clocks, the time display, the warning, the sysop's keys and
// the three ends of a call (silence, lost carrier, time used up).
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "door/terminal/platform.h"
#include "tests/support/caller_screen.h"
#include "tests/support/door_rig.h"

namespace kestrine::terminal {
namespace {

using kestrine::testing::Attributes;
using kestrine::testing::DoorRig;
using kestrine::testing::EndsTheCall;
using kestrine::testing::Mode;
using kestrine::testing::ModeName;

// The last bytes a caller gets when the time runs out. The screen is cleared and the cursor homed
// to row 1, then ESC[4B moves down four rows and the carriage return goes back to column 1, so the
// second text stands in row 5.
const std::string kTimeUsedUpTexts =
    "\x1b[2J\x1b[H"
    "\x1b[32m>>>>>> I'm Sorry you have used up all of your time for today. <<<<<<"
    "\x1b[4B\r\x1b[34m>>>>>>> Please call back tomorrow <<<<<<";

// The exact bytes expected for one drawing of the time display at column 21, row 10. From six
// minutes up the colour is set before the text and nothing follows it; below six another colour is
// used, and a closing sequence puts bright white back for whatever is written next.
std::string Figure(int minutes) {
  const std::string text = std::to_string(minutes) + " Min. ";
  if (minutes < 6) return "\x1b[10;21H\x1b[31;1;0m" + text + "\x1b[37;1m";
  return "\x1b[10;21H\x1b[37;1;1m" + text;
}

// The time display as a screen shows it, trailing blanks left out.
std::string ShownFigure(const ScreenModel& screen) {
  // Offset 20 is column 21, where Figure() places the text. On a blank field find_last_not_of
  // gives npos, adding 1 wraps to 0, and the erase leaves an empty string.
  std::string text = screen.RowText(10).substr(20, 12);
  return text.erase(text.find_last_not_of(' ') + 1);
}

// Keys until the call ends; a failure when it did not end within the given number of keys.
::testing::AssertionResult KeysUntilTheEnd(DoorRig& rig, int keys) {
  return EndsTheCall([&] {
    for (int i = 0; i < keys; ++i) rig.terminal.GetKey();
  });
}

TEST(CallClockTest, CountsOnPastMidnightAndFollowsTheMonotonicClock) {
  // 23:59:58 is second 86398. After 1999 ms one whole second has passed, giving 86399; after 5000
  // ms in all the count is 86403, so it runs on past 86400 and does not wrap to 3. Deadlines
  // beyond midnight can therefore be compared by plain subtraction.
  DoorRig rig(Mode::Remote, {2026, 12, 22, 23, 59, 58, 0});
  EXPECT_EQ(rig.watchdog.SecondsSinceMidnight(), 86398);
  rig.clock.Advance(1999);
  EXPECT_EQ(rig.watchdog.SecondsSinceMidnight(), 86399);
  rig.clock.Advance(3001);
  EXPECT_EQ(rig.watchdog.SecondsSinceMidnight(), 86403);
  EXPECT_EQ(screens::Watchdog::SecondsUntil(86390, 86410), 20);
  EXPECT_EQ(screens::Watchdog::SecondsUntil(86410, 86390), -20);
}

// The watchdog takes the time of day once, at 10:00, and adds monotonic time to it. The wall clock
// must be set back after the watchdog is built, or the jump would simply become its starting
// point.
TEST(CallClockTest, IgnoresJumpsOfTheWallClock) {
  struct JumpingClock : Clock {
    DateTime now{2026, 12, 22, 10, 0, 0, 0};
    int64_t ms = 0;
    DateTime Now() override { return now; }
    int64_t MonotonicMs() override { return ms; }
    void Sleep(int sleepMs) override { ms += sleepMs; }
  } jumping;
  DoorRig rig;
  Terminal terminal(rig.console, rig.port, jumping, rig.clock);
  screens::Watchdog watchdog(terminal);
  jumping.now.hour = 3;  // the system clock is set back
  jumping.ms = 60'000;
  EXPECT_EQ(watchdog.SecondsSinceMidnight(), 10 * 3600 + 60);
}

TEST(CallClockTest, RefreshClocksRecomputesAndWritesNothing) {
  DoorRig rig;
  rig.SetAllowance(10);
  rig.watchdog.StartIdlePeriod();
  rig.clock.Advance(90'500);
  rig.watchdog.RefreshClocks();
  // 90 whole seconds of the 600 are gone; the remaining 510 round down to 8 minutes. The idle
  // figure counts down too: 3 fits a period of 300 seconds with 210 left.
  EXPECT_EQ(rig.watchdog.callClock.remainingMinutes(), 8);
  EXPECT_EQ(rig.watchdog.callClock.idleMinutes(), 3);
  EXPECT_EQ(rig.Sent(), "");
}

TEST(DrawTimeLeftTest, FiguresBelowSixAreRed) {
  struct Case {
    int minutes;
    int64_t elapsedMs;
    int shown;
  };
  // Minutes are whole ones, rounded down: six minutes less one second is 359 seconds and shows 5.
  // In the last case the deadline lies 121 seconds back, and the figure stops at 0.
  const Case cases[] = {{6, 0, 6}, {6, 1000, 5}, {5, 0, 5}, {120, 0, 120}, {1, 60'000, 0}, {1, 181'000, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.minutes) + " minutes after " + std::to_string(c.elapsedMs) + " ms");
    DoorRig rig;
    rig.SetAllowance(c.minutes);
    rig.clock.Advance(c.elapsedMs);
    rig.watchdog.DrawTimeLeft();
    EXPECT_EQ(rig.Sent(), Figure(c.shown));
    EXPECT_EQ(rig.watchdog.callClock.remainingMinutes(), c.shown);
  }
}

TEST(DrawTimeLeftTest, ExactColourSequences) {
  DoorRig rig;
  rig.SetAllowance(6);
  rig.watchdog.DrawTimeLeft();
  // The bytes are spelled out here without Figure(), so a mistake in that helper cannot hide a
  // change in what is sent.
  EXPECT_EQ(rig.Sent(), "\x1b[10;21H\x1b[37;1;1m6 Min. ");
  rig.ClearSent();
  rig.clock.Advance(1000);
  rig.watchdog.DrawTimeLeft();
  EXPECT_EQ(rig.Sent(), "\x1b[10;21H\x1b[31;1;0m5 Min. \x1b[37;1m");
}

TEST(DrawTimeLeftTest, NothingBeforeTheAllowanceIsSet) {
  DoorRig rig;
  rig.watchdog.DrawTimeLeft();
  EXPECT_EQ(rig.Sent(), "");
}

class SilentWaitTest : public ::testing::TestWithParam<Mode> {};

// Elapsed whole seconds of a silent wait and what the caller is sent then, for a caller with
// 30 minutes whose cursor stands at column 5, row 5.
std::map<int64_t, std::string> ExpectedCourse() {
  // Thirty minutes are 1800 seconds, so the figure drops to 29 after one second and then at each
  // 60 seconds more. Each drawing is followed by the cursor's return to where the caller was. At
  // 241 the end of the call draws the figure once more and does not return the cursor.
  const std::string back = "\x1b[5;5H";
  return {
      {1, Figure(29) + back},
      {61, Figure(28) + back},
      {121, Figure(27) + "\x1b[10;53H\x1b[37m Please RESPOND!" + back},
      {181, Figure(26) + back},
      {241, Figure(25) + back + Figure(25)},
  };
}

TEST(SilentWaitTest, WarnsAt121AndEndsAt241SecondsRefreshingOnTheMinute) {
  // The wait keeps to the seconds of the call clock also when it begins between two of them.
  for (int64_t startMs : {0, 500}) {
    SCOPED_TRACE(startMs);
    DoorRig rig;
    rig.terminal.MoveCursor(5, 5);
    rig.SetAllowance(30);
    // With a start at 500 ms, a first key is taken so that the measured wait begins half way
    // through a second. It still ends at 241,000 ms, which makes that wait 240.5 seconds long.
    if (startMs > 0) {
      rig.line.Send("k", startMs);
      ASSERT_EQ(rig.terminal.GetKey(), 'k');
    }
    rig.Sent();  // what was written before the wait has gone out
    // Without this the cursor move made during setup would be counted as output of the wait.
    rig.line.pieces.clear();
    EXPECT_TRUE(EndsTheCall([&] { rig.terminal.GetKey(); }));
    EXPECT_EQ(rig.NowMs(), 241'000);
    rig.Sent();  // the last figure goes with the end of the call's output, at the same moment
    std::map<int64_t, std::string> course;
    for (const auto& piece : rig.line.pieces) {
      // Output for one moment may reach the line in several pieces; they are joined under their
      // second before the comparison.
      EXPECT_EQ(piece.atMs % 1000, 0) << "written between two seconds";
      course[piece.atMs / 1000] += piece.bytes;
    }
    EXPECT_EQ(course, ExpectedCourse());
    EXPECT_FALSE(rig.watchdog.callClock.timeUsedUp());
  }
}

TEST_P(SilentWaitTest, TheLocalScreenShowsTheWarningAndTheCallEndsAt241Seconds) {
  DoorRig rig(GetParam());
  rig.terminal.MoveCursor(5, 5);
  rig.SetAllowance(30);
  std::string at120, at121;
  // The two looks stand half a second before and after second 121. Offset 52 is column 53, where
  // the warning starts.
  rig.clock.At(120'500, [&] { at120 = rig.LocalScreen().RowText(10).substr(52, 16); });
  rig.clock.At(121'500, [&] { at121 = rig.LocalScreen().RowText(10).substr(52, 16); });
  EXPECT_TRUE(EndsTheCall([&] { rig.terminal.GetKey(); }));
  EXPECT_EQ(rig.NowMs(), 241'000);
  EXPECT_EQ(at120, std::string(16, ' '));
  EXPECT_EQ(at121, " Please RESPOND!");
  EXPECT_EQ(ShownFigure(rig.LocalScreen()), "25 Min.");
  if (GetParam() == Mode::Local) {
    EXPECT_EQ(rig.line.writeCount, 0);
  }
}

TEST_P(SilentWaitTest, AnIdleDoorBlocksInTheWaiter) {
  DoorRig rig(GetParam());
  rig.SetAllowance(30);
  EXPECT_TRUE(EndsTheCall([&] { rig.terminal.GetKey(); }));
  // About one wait a second, each lasting up to the next whole second.
  EXPECT_LE(rig.clock.waitCount(), 250);
  // The full length of the call passes inside the waiter, so no time goes by in a loop that merely
  // polls.
  EXPECT_EQ(rig.clock.totalWaitedMs(), 241'000);
}

TEST_P(SilentWaitTest, AKeyWithinTheFirstSecondLeavesTheDisplayAlone) {
  // The first redraw is due at 1000 ms. A key arriving at that very moment is taken first, so the
  // display stays untouched there too.
  for (int64_t delay : {0, 500, 999, 1000}) {
    SCOPED_TRACE(delay);
    DoorRig rig(GetParam());
    rig.SetAllowance(30);
    rig.PlayerTypes("k", delay);
    EXPECT_EQ(rig.terminal.GetKey(), 'k');
    EXPECT_EQ(rig.Sent(), "");
    EXPECT_TRUE(kestrine::testing::ScreenMatches(rig.LocalScreen(), ""));
  }
}

TEST_P(SilentWaitTest, EveryKeyWaitStartsAFreshPeriod) {
  DoorRig rig(GetParam());
  // Each gap of 200 seconds is shorter than the 241 that end a call, but two together are longer.
  // Silence carried over from one wait to the next would end the call during the second wait.
  for (int i = 0; i < 5; ++i) rig.PlayerTypes("k", 200'000);
  EXPECT_EQ(rig.TakeKeys(5), "kkkkk");
  EXPECT_EQ(rig.NowMs(), 1'000'000);
}

TEST_P(SilentWaitTest, InactivityEndsAWaitThatSpansMidnight) {
  // The call would end at 00:03:01, so a seconds count that restarted at midnight would upset the
  // idle deadline.
  DoorRig rig(GetParam(), {2026, 12, 22, 23, 59, 0, 0});
  rig.SetAllowance(30);
  EXPECT_TRUE(EndsTheCall([&] { rig.terminal.GetKey(); }));
  EXPECT_EQ(rig.NowMs(), 241'000);
}

INSTANTIATE_TEST_SUITE_P(Modes, SilentWaitTest, ::testing::Values(Mode::Remote, Mode::Local), ModeName);

class SysopKeyTest : public ::testing::TestWithParam<Mode> {};

TEST_P(SysopKeyTest, F1AndF2MoveTheDeadlineAndShowItAtOnce) {
  struct Case {
    uint8_t scanCode;
    int shown;
  };
  for (const Case& c : {Case{kScanF1, 11}, Case{kScanF2, 9}}) {
    SCOPED_TRACE(int{c.scanCode});
    const bool remote = GetParam() == Mode::Remote;
    DoorRig rig(GetParam());
    rig.SetAllowance(10);
    const int32_t deadline = rig.watchdog.callClock.timeDeadline();
    rig.terminal.MoveCursor(5, 7);
    // The sysop's key and the caller's bytes wait together.
    rig.line.SendNow("zz");
    // An extended key arrives as two bytes, a zero and then the scan code. The braces build a
    // string of both; a plain literal would stop at the zero.
    rig.keyboard.TypeNow(std::string{'\0', static_cast<char>(c.scanCode)});
    // F1 and F2 are used up by the watchdog: GetKey returns 0 in place of the scan code, and
    // LastKeyWasExtended tells that a key was pressed.
    EXPECT_EQ(rig.terminal.GetKey(), 0);
    EXPECT_TRUE(rig.terminal.LastKeyWasExtended());
    // The deadline is kept in seconds, so one minute is 60.
    EXPECT_EQ(rig.watchdog.callClock.timeDeadline(), deadline + (c.scanCode == kScanF1 ? 60 : -60));
    EXPECT_EQ(ShownFigure(rig.LocalScreen()), std::to_string(c.shown) + " Min.");
    EXPECT_EQ(rig.console.CursorColumn(), 5);
    EXPECT_EQ(rig.console.CursorRow(), 7);
    // Only a remote call throws the caller's waiting input away.
    EXPECT_EQ(rig.port.InputWaiting(), !remote);
    if (remote) {
      EXPECT_EQ(ShownFigure(rig.CallerView().model()), std::to_string(c.shown) + " Min.");
      EXPECT_EQ(rig.CallerView().CursorColumn(), 5);
      EXPECT_EQ(rig.CallerView().CursorRow(), 7);
    }
  }
}

TEST_P(SysopKeyTest, F3ErasesTheLocalStatusLineAndStaysAKey) {
  DoorRig rig(GetParam());
  rig.console.PlaceLocalCursor(1, 24);
  rig.console.LocalWrite("   Ctrl-X = Hang Up    F1 = +1 Min.  F2 = -1 Min. ");
  rig.terminal.MoveCursor(5, 7);
  rig.ClearSent();
  rig.keyboard.Extended(kScanF3, 500);
  // Unlike F1 and F2, this key is passed on with its scan code, so the code that asked for a key
  // can act on it as well.
  EXPECT_EQ(rig.terminal.GetKey(), kScanF3);
  EXPECT_TRUE(rig.terminal.LastKeyWasExtended());
  EXPECT_EQ(rig.LocalScreen().RowText(24), std::string(80, ' '));
  EXPECT_EQ(rig.console.CursorColumn(), 5);
  EXPECT_EQ(rig.console.CursorRow(), 7);
  if (GetParam() == Mode::Remote) {
    // The caller gets the same erase at the caller's own cursor, then the cursor put back.
    EXPECT_EQ(rig.Sent(), "\x1b[K\x1b[7;5H");
  }
}

TEST_P(SysopKeyTest, OtherExtendedKeysOnlyPutTheCursorBack) {
  DoorRig rig(GetParam());
  rig.SetAllowance(10);
  rig.terminal.MoveCursor(5, 7);
  rig.ClearSent();
  // ExtendedKey is called directly, without a key wait around it. An allowance is set, yet no time
  // figure is sent: keys other than F1 and F2 do not redraw it.
  EXPECT_EQ(rig.watchdog.ExtendedKey(kScanDown), kScanDown);
  EXPECT_EQ(rig.Sent(), GetParam() == Mode::Remote ? "\x1b[7;5H" : "");
}

INSTANTIATE_TEST_SUITE_P(Modes, SysopKeyTest, ::testing::Values(Mode::Remote, Mode::Local), ModeName);

TEST(TimeLimitTest, EndsARemoteCallInTheLastMinute) {
  DoorRig rig;
  rig.SetAllowance(2);
  // The keys come every 50 seconds, so silence cannot be what ends the call. The limit is reached
  // in the second wait: 120 less 61 leaves 59 seconds, which is 0 whole minutes.
  for (int i = 0; i < 10; ++i) rig.line.Send("k", 50'000);
  EXPECT_TRUE(KeysUntilTheEnd(rig, 10));
  // The step at 61 s finds less than a minute left; the texts stand for 3 seconds.
  EXPECT_EQ(rig.NowMs(), 64'000);
  EXPECT_TRUE(rig.watchdog.callClock.timeUsedUp());
  EXPECT_EQ(rig.watchdog.callClock.remainingMinutes(), 0);
  ASSERT_GE(rig.Sent().size(), kTimeUsedUpTexts.size());
  EXPECT_EQ(rig.Sent().substr(rig.Sent().size() - kTimeUsedUpTexts.size()), kTimeUsedUpTexts);
  EXPECT_EQ(rig.CallerView().Text(1, 5, 40), ">>>>>>> Please call back tomorrow <<<<<<");
  EXPECT_EQ(rig.LocalScreen().Dump(), rig.CallerView().Dump());
}

TEST(TimeLimitTest, NeverEndsALocalCall) {
  DoorRig rig(Mode::Local);
  rig.SetAllowance(2);
  // 200 seconds pass against an allowance of 120. The figure goes down to 0 and stays there, while
  // the keys are still delivered.
  for (int i = 0; i < 4; ++i) rig.SysopTypes("k", 50'000);
  EXPECT_EQ(rig.TakeKeys(4), "kkkk");
  EXPECT_EQ(rig.NowMs(), 200'000);
  EXPECT_FALSE(rig.watchdog.callClock.timeUsedUp());
  EXPECT_EQ(rig.watchdog.callClock.remainingMinutes(), 0);
  EXPECT_EQ(ShownFigure(rig.LocalScreen()), "0 Min.");
}

TEST(TimeLimitTest, HoldsAcrossMidnight) {
  // Five minutes from 23:58 run to 00:03; the last minute begins at 00:02:01.
  DoorRig rig(Mode::Remote, {2026, 12, 22, 23, 58, 0, 0});
  rig.SetAllowance(5);
  for (int i = 0; i < 10; ++i) rig.line.Send("k", 60'000);
  EXPECT_TRUE(KeysUntilTheEnd(rig, 10));
  EXPECT_TRUE(rig.watchdog.callClock.timeUsedUp());
  // 241 seconds leave 59 of the 300, and the closing texts add 3 seconds. From 23:58:00, second
  // 86280, that makes 86524, or 00:02:04 on the next day.
  EXPECT_EQ(rig.NowMs(), 241'000 + 3000);
  EXPECT_EQ(rig.watchdog.SecondsSinceMidnight(), 86400 + 2 * 60 + 4);
}

TEST(TimeLimitTest, ADeadlineMovedIntoThePastEndsARemoteCallAtTheNextStep) {
  DoorRig rig;
  rig.SetAllowance(1);
  // One minute less three gives a deadline 120 seconds in the past.
  for (int i = 0; i < 3; ++i) rig.watchdog.ExtendedKey(kScanF2);
  // Two minutes past the deadline: shown and kept as 0, never as a negative figure.
  EXPECT_EQ(rig.watchdog.callClock.remainingMinutes(), 0);
  EXPECT_EQ(ShownFigure(rig.CallerView().model()), "0 Min.");
  EXPECT_EQ(rig.Sent().find("-"), std::string::npos);
  rig.line.Send("k", 500);
  const int64_t before = rig.NowMs();
  EXPECT_TRUE(EndsTheCall([&] { rig.terminal.GetKey(); }));
  // The key due after 500 ms is not waited for. The expired deadline is seen as the wait begins,
  // and the 3 seconds are the time the texts stand.
  EXPECT_EQ(rig.NowMs(), before + 3000);
  EXPECT_TRUE(rig.watchdog.callClock.timeUsedUp());
}

TEST(TimeLimitTest, ADeadlineInThePastLeavesALocalCallRunning) {
  DoorRig rig(Mode::Local);
  rig.SetAllowance(1);
  for (int i = 0; i < 3; ++i) rig.watchdog.ExtendedKey(kScanF2);
  // The same deadline as in the remote case, but the wait lasts its 5 seconds and returns the key.
  rig.SysopTypes("k", 5000);
  EXPECT_EQ(rig.terminal.GetKey(), 'k');
  EXPECT_EQ(rig.watchdog.callClock.remainingMinutes(), 0);
}

TEST(TimeLimitTest, NothingEndsForTimeBeforeTheAllowanceIsSet) {
  DoorRig rig;
  // A deadline of 0 lies before the current second, so comparing it alone would end the call. The
  // limit must count only once an allowance has been set.
  ASSERT_EQ(rig.watchdog.callClock.timeDeadline(), 0) << "reads as long past";
  rig.line.Send("k", 30'000);
  EXPECT_EQ(rig.terminal.GetKey(), 'k');
  EXPECT_FALSE(rig.watchdog.callClock.timeUsedUp());
}

TEST(CarrierTest, ALostCarrierEndsARemoteCallAtTheNextStep) {
  struct Case {
    const char* name;
    std::function<void(DoorRig&)> drop;
  };
  // The carrier can go in two ways, by a hang-up at the far end or by the detect signal alone;
  // both must lead to the same end.
  const Case cases[] = {
      {"far side hangs up", [](DoorRig& rig) { rig.line.HangUpAfter(5000); }},
      {"carrier detect drops", [](DoorRig& rig) { rig.clock.At(5000, [&rig] { rig.line.carrier = false; }); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DoorRig rig;
    rig.SetAllowance(30);
    // Text on a coloured background is put up first, so that a screen left uncleared or a colour
    // carried over would show in the checks below.
    rig.terminal.WriteText("\x1b[44mplaying");
    c.drop(rig);
    EXPECT_TRUE(EndsTheCall([&] { rig.terminal.GetKey(); }));
    // The call ends at the moment of the drop, without the 3 seconds that the time-limit texts
    // stand.
    EXPECT_EQ(rig.NowMs(), 5000);
    EXPECT_FALSE(rig.watchdog.callClock.timeUsedUp());
    // On the cleared local screen only, red on grey.
    EXPECT_TRUE(kestrine::testing::ScreenMatches(rig.LocalScreen(), ">>>>>>>  Carrier LOST!! <<<<<<<"));
    EXPECT_EQ(Attributes(rig.LocalScreen(), 1, 1, 2), "74 74");
    EXPECT_EQ(rig.console.CursorRow(), 2);
    EXPECT_EQ(rig.Sent().find("Carrier"), std::string::npos);
  }
}

TEST(CarrierTest, LocalModeNeverLooksAtTheCarrier) {
  DoorRig rig(Mode::Local);
  // The carrier is down from the start, and the wait passes ten one-second steps without ending
  // the call.
  rig.line.carrier = false;
  rig.SysopTypes("k", 10'000);
  EXPECT_EQ(rig.terminal.GetKey(), 'k');
}

}  // namespace
}  // namespace kestrine::terminal
