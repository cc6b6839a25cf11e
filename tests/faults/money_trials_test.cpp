// Money through crashes: calls that issue, accept, refuse and skip challenges, each killed
// (kill -9) at a random moment, most often just after a key that moves a stake, and then the
// next call. No money hand is played, so whatever the moment, the banks plus the stakes of
// the waiting challenges on disk add up to the money there was before, to the cent.
#include <chrono>
#include <csignal>
#include <optional>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "door/challenge/step_journal.h"
#include "tests/faults/fault_trials.h"
#include "tests/faults/money_calls.h"
#include "tests/support/door_challenges.h"

namespace kestrine::testing {
namespace {

// A timed kill lands this long at most after the key it follows.
constexpr int kKillWindowUs = 15000;

KillPlan DrawKillPlan(std::mt19937& random) {
  const KillAt kinds[] = {KillAt::Nowhere,  KillAt::AnyKey,   KillAt::AnyKey, KillAt::StakeKey,
                          KillAt::StakeKey, KillAt::StakeKey, KillAt::QuitKey};
  return {kinds[Draw(random, 0, 6)], std::chrono::microseconds(Draw(random, 0, kKillWindowUs))};
}

TEST(MoneyThroughCrashes, TheBanksAndTheWaitingStakesKeepEveryCent) {
  RunTrials("money through crashes", 2000, 8, 150, [](std::mt19937& random, std::string& outcome) {
    const KillPlan plan = DrawKillPlan(random);
    const MoneyAction action = "iyns"[Draw(random, 0, 3)];
    const int stake = Draw(random, 1, 1000);
    BbsDirectory bbs;
    LayMoneyBbs(bbs, action, stake, random);
    const double money = MoneyOnDisk(bbs);
    const std::size_t playerFileSize = bbs.Read("KESTUSER.DAT").size();

    SetMoneyCaller(bbs, action);
    std::optional<int> code;
    int keys = 0;
    {
      DoorLine door(bbs.path());
      if (plan.at == KillAt::AnyKey) door.PlanKill(Draw(random, 1, 25), plan.delay);
      const ::testing::AssertionResult played = PlayMoneyCall(door, action, stake, plan);
      code = door.WaitForExit();
      keys = door.sends();
      if (code == 0) {
        EXPECT_TRUE(played);
      } else {
        EXPECT_TRUE(door.killed() && code == 128 + SIGKILL) << "exit code " << code.value_or(-1) << "\n"
                                                            << played.message();
      }
    }
    const bool halfMade = MoneyOnDisk(bbs) != money;
    if (halfMade) {
      EXPECT_TRUE(bbs.Exists(challenge::kStepJournalName)) << "the files disagree, and no journal says how they agree";
    }

    EXPECT_TRUE(NextCall(bbs));
    EXPECT_EQ(MoneyOnDisk(bbs) - money, 0.0) << action << " for " << stake << ", killed " << plan.delay.count()
                                             << " us after key " << keys;
    EXPECT_EQ(bbs.Read("KESTUSER.DAT").size(), playerFileSize);
    EXPECT_EQ(bbs.Names(), BbsDirectory::kNamesAfterACall) << "the journal and every temporary are gone";

    outcome = code == 0 ? "ended" : halfMade ? "killed between the two writes" : "killed";
    outcome += action == 'i' ? " issuing" : std::string(" answering ") + action;
  });
}

}  // namespace
}  // namespace kestrine::testing
