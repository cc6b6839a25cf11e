// Several nodes of one BBS at once (tests/faults/node_calls.h), every node playing: in each
// round three callers (three to five at length) sign on at random moments on three nodes,
// play hands for money at the same time (bets, holds and draws), look at the rankings and
// their statistics between hands, and quit or hang up at random screens, in random order.
// After every round each caller's record holds every change his call showed him, every other
// record is byte for byte as before, no waiting challenge is lost and nobody was told the
// game is in use on another line.
#include <algorithm>
#include <chrono>
#include <latch>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/faults/fault_files.h"
#include "tests/faults/fault_trials.h"
#include "tests/faults/node_calls.h"
#include "tests/support/door_challenges.h"
#include "tests/support/door_hands.h"

namespace kestrine::testing {
namespace {

using namespace std::chrono_literals;

constexpr int kBystanders = 40;

struct PoolCaller {
  const char* first;
  const char* last;  // as the drop file gives them
  const char* name;  // as the player file keeps them
};
constexpr PoolCaller kPool[] = {{"ANNA", "NODE", "Anna Node"}, {"BOB", "NODE", "Bob Node"},
                                {"CLEO", "NODE", "Cleo Node"}, {"DAN", "NODE", "Dan Node"},
                                {"EVE", "NODE", "Eve Node"},   {"FRED", "NODE", "Fred Node"}};

// How a call ends, once its hands are played: the last hand may be cut off at its hold step
// (dealt, not settled) or at its result (settled, not yet shown on the panel).
enum class Ending { Quit, HangUpAtMenu, HangUpAtHold, HangUpAtResult };

struct PlannedCall {
  std::size_t caller = 0;  // in kPool
  bool known = true;
  std::chrono::milliseconds startAfter{0};
  std::vector<std::string> holdKeys;  // one a hand
  std::vector<char> looks;            // before each hand: a list's hot key, or 0 for none
  Ending ending = Ending::Quit;
};

struct CallRun {
  HandsSeen seen;
  ::testing::AssertionResult walked = ::testing::AssertionSuccess();
  std::optional<int> exitCode;
  bool toldAnotherLine = false;
};

std::string DrawHoldKeys(std::mt19937& random) {
  std::string keys;
  for (int i = Draw(random, 0, 6); i > 0; --i) keys += " RL"[Draw(random, 0, 2)];
  return keys;
}

std::vector<PlannedCall> DrawRound(std::mt19937& random, std::set<std::size_t>& inTheFile) {
  std::vector<std::size_t> order(std::size(kPool));
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::shuffle(order.begin(), order.end(), random);
  order.resize(static_cast<std::size_t>(TrialCount(3, Draw(random, 3, 5))));
  std::vector<PlannedCall> calls;
  for (std::size_t caller : order) {
    PlannedCall call;
    call.caller = caller;
    call.known = inTheFile.count(caller) != 0;
    call.startAfter = std::chrono::milliseconds(Draw(random, 0, 150));
    for (int hand = Draw(random, 1, 4); hand > 0; --hand) {
      call.holdKeys.push_back(DrawHoldKeys(random));
      call.looks.push_back("\0\0TNY"[Draw(random, 0, 4)]);
    }
    call.ending = static_cast<Ending>(Draw(random, 0, 3));
    calls.push_back(call);
    inTheFile.insert(caller);
  }
  return calls;
}

// From the main menu: the top winners, the near ranks or his statistics, which read the
// player file again as the other nodes have left it, and back.
::testing::AssertionResult LookAtAList(DoorLine& door, char hotKey, HandsSeen& seen) {
  door.Send(std::string(1, hotKey));
  if (auto shown = door.ReadUntil("Press Enter to Continue"); !shown) return shown;
  door.Send("\r");
  if (auto back = door.ReadUntil(kMainMenuReady); !back) return back;
  ReadStatusPanel(door.screen(), seen);
  return ::testing::AssertionSuccess();
}

// Every caller signs on first, so that all the round's calls are in play at once; then their
// hands and their ends come in whatever order their lengths and the scheduler give.
void PlayCall(const BbsDirectory& node, const PlannedCall& call, std::latch& allIn, CallRun& run) {
  std::this_thread::sleep_for(call.startAfter);
  DoorLine door(node.path());
  run.walked = SignOnToMainMenu(door, call.known ? CallerKind::Known : CallerKind::New);
  if (run.walked) ReadStatusPanel(door.screen(), run.seen);
  allIn.count_down();
  allIn.wait();
  for (std::size_t hand = 0; run.walked && hand < call.holdKeys.size(); ++hand) {
    HandEnd end = HandEnd::Whole;
    if (hand + 1 == call.holdKeys.size() && call.ending == Ending::HangUpAtHold) end = HandEnd::AtHold;
    if (hand + 1 == call.holdKeys.size() && call.ending == Ending::HangUpAtResult) end = HandEnd::AtResult;
    if (call.looks[hand] != '\0') run.walked = LookAtAList(door, call.looks[hand], run.seen);
    if (run.walked) run.walked = PlayMoneyHand(door, call.holdKeys[hand], run.seen, end);
  }
  if (run.walked && call.ending == Ending::Quit) {
    run.walked = QuitFromMainMenu(door);
  } else {
    door.HangUp();
  }
  run.exitCode = door.WaitForExit();
  run.toldAnotherLine = door.received().find("on another line") != std::string::npos;
}

TEST(Nodes, EveryCallersChangesAreKeptAndNoOtherRecordChanges) {
  RunTrials("nodes", 5101, 1, 12, [](std::mt19937& random, std::string& outcome) {
    const std::size_t nodes = static_cast<std::size_t>(TrialCount(3, 5));
    SharedBbs bbs(nodes);
    std::vector<KnownCaller> known;
    std::set<std::size_t> inTheFile;
    for (std::size_t i = 0; i < std::size(kPool); ++i) {
      if (Draw(random, 0, 1) == 0) continue;
      known.push_back({kPool[i].name, 5001.0 + 7 * static_cast<double>(known.size())});
      inTheFile.insert(i);
    }
    bbs.Write("KESTUSER.DAT", ManyPlayers(kBystanders, known, random));
    bbs.Write("KESTCHAL.POK", ManyChallenges(200, kBystanders, random));
    const std::multiset<WaitingChallenge> waiting = WaitingChallenges(bbs.Read("KESTCHAL.POK"));

    const int rounds = TrialCount(3, 8);
    for (int round = 1; round <= rounds; ++round) {
      SCOPED_TRACE("round " + std::to_string(round));
      const std::vector<PlannedCall> calls = DrawRound(random, inTheFile);
      const std::string before = bbs.Read("KESTUSER.DAT");
      std::vector<CallRun> runs(calls.size());
      {
        std::latch allIn(static_cast<std::ptrdiff_t>(calls.size()));
        std::vector<std::thread> threads;
        for (std::size_t i = 0; i < calls.size(); ++i) {
          bbs.node(i).SetCaller(kPool[calls[i].caller].first, kPool[calls[i].caller].last);
          threads.emplace_back([&, i] { PlayCall(bbs.node(i), calls[i], allIn, runs[i]); });
        }
        for (std::thread& thread : threads) thread.join();
      }

      const std::string after = bbs.Read("KESTUSER.DAT");
      std::map<std::string, ExpectedPlayer> expected;
      for (std::size_t i = 0; i < calls.size(); ++i) {
        const std::string name = kPool[calls[i].caller].name;
        SCOPED_TRACE(name + " on node " + std::to_string(i + 1));
        EXPECT_TRUE(runs[i].walked);
        EXPECT_EQ(runs[i].exitCode, 0);
        EXPECT_FALSE(runs[i].toldAnotherLine) << "every node plays at once";
        const std::optional<players::PlayerRecord> asRead = FindPlayer(before, name);
        EXPECT_EQ(asRead.has_value(), calls[i].known);
        expected[name] = {AfterTheCall(asRead.value_or(NewPlayerRecord(name)), runs[i].seen, calls[i].known),
                          calls[i].known};
        if (!calls[i].known) {
          const std::optional<players::PlayerRecord> added = FindPlayer(after, name);
          EXPECT_TRUE(added && added->number > HighestNumber(before)) << "a new player's number is a new one";
        }
      }
      // A round that went wrong would throw the next ones' records off.
      ASSERT_TRUE(PlayerFileHolds(before, after, expected));
      ASSERT_EQ(WaitingChallenges(bbs.Read("KESTCHAL.POK")), waiting) << "the waiting challenges are kept";
      ASSERT_TRUE(bbs.LeftClean());
    }
    outcome = std::to_string(nodes) + " nodes, " + std::to_string(rounds) + " rounds";
  });
}

}  // namespace
}  // namespace kestrine::testing
