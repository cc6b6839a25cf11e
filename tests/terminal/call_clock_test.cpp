// The call's clock decides, from its counts alone, when a quiet caller is warned, asked to
// respond and let go, and when the day's allowance is spent.
#include "door/terminal/call_clock.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace kestrine::terminal {
namespace {

// A caller quiet for `quiet` seconds of an idle period, with the warnings the watch gave at
// each second since (one a second while one is due). The period counts whole minutes left and
// ends when none is, with its fifth minute begun.
struct IdleCase {
  const char* name;
  int32_t quiet;
  bool warningDue, asksToRespond, over, warningShown;
};

void PrintTo(const IdleCase& c, std::ostream* os) { *os << c.name; }

class CallClockIdleTest : public ::testing::TestWithParam<IdleCase> {};

TEST_P(CallClockIdleTest, WarnsInTheLastMinutesAndLetsGoAtTheEnd) {
  const IdleCase& c = GetParam();
  CallClock clock;
  constexpr int32_t kStart = 50'000;
  clock.StartIdlePeriod(kStart);
  // The watch's turns up to the second before: each due warning is given, as the watch does.
  for (int32_t second = 1; second < c.quiet; ++second) {
    clock.Count(kStart + second);
    if (clock.WarningDue()) clock.CountWarning();
  }
  clock.Count(kStart + c.quiet);
  EXPECT_EQ(clock.WarningDue(), c.warningDue);
  EXPECT_EQ(clock.AsksToRespond(), c.asksToRespond);
  EXPECT_EQ(clock.IdlePeriodOver(), c.over);
  EXPECT_EQ(clock.WarningShown(), c.warningShown);
}

INSTANTIATE_TEST_SUITE_P(
    Quiet, CallClockIdleTest,
    ::testing::Values(IdleCase{"AtTheStart", 0, false, false, false, false},
                      IdleCase{"FirstMinuteGone", 1, true, false, false, false},
                      IdleCase{"TheFirstWarningGiven", 2, false, false, false, false},
                      IdleCase{"SecondMinuteGone", 61, true, false, false, false},
                      IdleCase{"ThirdMinuteGoneAsksToRespond", 121, true, true, false, true},
                      IdleCase{"FourthMinuteGone", 181, true, false, false, true},
                      IdleCase{"OverWithItsLastMinuteBegun", 241, true, false, true, true},
                      IdleCase{"OverEveryWarningGiven", 300, false, false, true, true}),
    [](const ::testing::TestParamInfo<IdleCase>& c) { return std::string(c.param.name); });

TEST(CallClockTest, TheAllowanceIsSpentOnlyOnceStartedAndNeverBelowNothing) {
  CallClock clock;
  clock.Count(1000);
  EXPECT_EQ(clock.remainingMinutes(), 0) << "the deadline of zero has long passed";
  EXPECT_FALSE(clock.AllowanceSpent()) << "but no allowance runs yet";
  clock.StartAllowance(1000 + 10 * 60);
  clock.Count(1000 + 30);
  EXPECT_EQ(clock.remainingMinutes(), 9);
  EXPECT_FALSE(clock.AllowanceSpent());
  clock.MoveDeadline(-11 * 60);
  clock.CountRemaining(1000 + 30);
  EXPECT_EQ(clock.remainingMinutes(), 0) << "moved into the past, it reads as none";
  EXPECT_TRUE(clock.AllowanceSpent());
  clock.StopShowingTimeLeft();
  EXPECT_FALSE(clock.AllowanceSpent());
}

}  // namespace
}  // namespace kestrine::terminal
