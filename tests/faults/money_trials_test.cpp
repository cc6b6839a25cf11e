// Money through crashes: calls that issue, accept, refuse and skip challenges, each killed
// (kill -9) at a random moment, most often just after a key that moves a stake, and then the
// next call. No money hand is played in those calls, so whatever the moment, the banks plus
// the stakes of the waiting challenges on disk add up to the money there was before, to the
// cent. The same again while two other nodes play hands for money on the same files: then the
// money on disk has moved by exactly what those hands showed their callers.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <latch>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "door/challenge/step_journal.h"
#include "tests/faults/fault_trials.h"
#include "tests/faults/money_calls.h"
#include "tests/faults/node_calls.h"
#include "tests/support/door_challenges.h"
#include "tests/support/door_hands.h"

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

// A bystander of the money BBS ("Player 0042") signs on on his own node, plays a few hands
// (all or some of them while the money call runs) and quits.
struct BystanderCall {
  int number = 0;
  int hands = 0;
  double bankAtSignOn = 0;
  HandsSeen seen;
  ::testing::AssertionResult walked = ::testing::AssertionSuccess();
};

void PlayBystander(const BbsDirectory& node, BystanderCall& call, std::latch& signedOn) {
  DoorLine door(node.path());
  call.walked = SignOnToMainMenu(door, CallerKind::Known);
  // Both are in before either plays, so that every node is in a call at once.
  signedOn.arrive_and_wait();
  if (!call.walked) return;
  ReadStatusPanel(door.screen(), call.seen);
  call.bankAtSignOn = call.seen.bank;
  for (int hand = 0; call.walked && hand < call.hands; ++hand) call.walked = PlayMoneyHand(door, " R", call.seen);
  if (call.walked) call.walked = QuitFromMainMenu(door);
}

TEST(MoneyThroughCrashes, EveryCentIsKeptWhileOtherNodesPlay) {
  RunTrials("money through crashes on a busy BBS", 2300, 3, 60, [](std::mt19937& random, std::string& outcome) {
    const KillPlan plan = DrawKillPlan(random);
    const MoneyAction action = "iyns"[Draw(random, 0, 3)];
    const int stake = Draw(random, 1, 1000);
    SharedBbs bbs(3);
    LayMoneyBbs(bbs.node(0), action, stake, random);
    const double money = MoneyOnDisk(bbs.path());

    std::vector<BystanderCall> bystanders(2);
    bystanders[0].number = Draw(random, 1, 998);
    bystanders[1].number = Draw(random, 999, 1997);
    for (std::size_t i = 0; i < bystanders.size(); ++i) {
      char last[8];
      std::snprintf(last, sizeof last, "%04d", bystanders[i].number);
      bbs.node(i + 1).SetCaller("PLAYER", last);
      bystanders[i].hands = Draw(random, 0, 12);
    }
    SetMoneyCaller(bbs.node(0), action);
    std::optional<int> code;
    bool killed = false;
    ::testing::AssertionResult played = ::testing::AssertionSuccess();
    {
      std::latch signedOn(static_cast<std::ptrdiff_t>(bystanders.size()));
      std::vector<std::thread> others;
      for (std::size_t i = 0; i < bystanders.size(); ++i) {
        others.emplace_back([&, i] { PlayBystander(bbs.node(i + 1), bystanders[i], signedOn); });
      }
      signedOn.wait();
      DoorLine door(bbs.node(0).path());
      if (plan.at == KillAt::AnyKey) door.PlanKill(Draw(random, 1, 25), plan.delay);
      played = PlayMoneyCall(door, action, stake, plan);
      code = door.WaitForExit();
      killed = door.killed();
      for (std::thread& thread : others) thread.join();
    }
    if (code == 0) {
      EXPECT_TRUE(played);
    } else {
      EXPECT_TRUE(killed && code == 128 + SIGKILL) << "exit code " << code.value_or(-1) << "\n" << played.message();
    }
    double moved = 0;
    for (const BystanderCall& call : bystanders) {
      EXPECT_TRUE(call.walked) << "Player " << call.number;
      moved += call.seen.Bank() - call.bankAtSignOn;
    }

    EXPECT_TRUE(NextCall(bbs.node(0)));
    EXPECT_EQ(Cents(MoneyOnDisk(bbs.path()) - money), Cents(moved))
        << action << " for " << stake << ", the other nodes' hands moved " << moved;
    EXPECT_TRUE(bbs.LeftClean());
    outcome = code == 0 ? "ended" : "killed";
    outcome += action == 'i' ? " issuing" : std::string(" answering ") + action;
  });
}

}  // namespace
}  // namespace kestrine::testing
