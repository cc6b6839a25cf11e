// A step that moves a stake writes two files, the challenge file and the player file. Killed
// (kill -9) the moment the first of the two has changed, the door leaves them disagreeing
// on where the stake is (a skip moves nothing, but is a step all the same); the next call
// finishes the step from its journal, and every cent is where it belongs again.
#include <csignal>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "door/challenge/step_journal.h"
#include "tests/faults/money_calls.h"
#include "tests/support/door_challenges.h"

namespace kestrine::testing {
namespace {

struct StepCase {
  const char* name;
  MoneyAction action;
};

void PrintTo(const StepCase& step, std::ostream* out) { *out << step.name; }

class KilledBetweenTheWritesTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(KilledBetweenTheWritesTest, TheNextCallFinishesTheStep) {
  std::mt19937 random(4242);
  BbsDirectory bbs;
  const int stake = 250;
  LayMoneyBbs(bbs, GetParam().action, stake, random);
  const double money = MoneyOnDisk(bbs);
  SetMoneyCaller(bbs, GetParam().action);
  {
    DoorLine door(bbs.path());
    const KillPlan plan{KillAt::StakeKey, {}, true};
    (void)PlayMoneyCall(door, GetParam().action, stake, plan);
    ASSERT_EQ(door.WaitForExit(), 128 + SIGKILL);
  }
  // Unless the kill came after both writes (a file system whose flushes take no time).
  const bool journalLeft = bbs.Exists(challenge::kStepJournalName);
  if (MoneyOnDisk(bbs) != money) {
    EXPECT_TRUE(journalLeft) << "the files disagree, and no journal says how they agree";
  }

  ASSERT_TRUE(NextCall(bbs));
  EXPECT_EQ(MoneyOnDisk(bbs) - money, 0.0);
  EXPECT_EQ(bbs.Names(), BbsDirectory::kNamesAfterACall);
  const std::string log = bbs.Read("kestrine.log");
  EXPECT_EQ(log.find("finished the challenge step of a call that was killed") != std::string::npos, journalLeft)
      << log;
}

INSTANTIATE_TEST_SUITE_P(Steps, KilledBetweenTheWritesTest,
                         ::testing::Values(StepCase{"Issued", 'i'}, StepCase{"Accepted", 'y'},
                                           StepCase{"Refused", 'n'}, StepCase{"Skipped", 's'}),
                         [](const ::testing::TestParamInfo<StepCase>& step) { return std::string(step.param.name); });

}  // namespace
}  // namespace kestrine::testing
