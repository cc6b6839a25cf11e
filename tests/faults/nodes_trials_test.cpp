// Several nodes of one BBS at once: each node has a directory of its own with its drop file,
// configuration and welcome text, and links to the one player file and challenge file in a
// shared directory, as a multi-node BBS lays them out. The callers sign on at random moments;
// some quit, some issue a challenge, some hang up at a random screen, some sit in the main
// menu past the five seconds another node waits for the game. Every caller either plays or is
// told that the game is in use on another line; afterwards no player is lost or doubled, no
// challenge is lost, and the money on disk is what the new players brought.
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "door/challenge/challenge_record.h"
#include "door/challenge/challenge_status.h"
#include "door/challenge/step_journal.h"
#include "door/players/player_record.h"
#include "tests/faults/call_steps.h"
#include "tests/faults/fault_files.h"
#include "tests/faults/fault_trials.h"
#include "tests/support/door_challenges.h"

namespace kestrine::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kBystanders = 40;
constexpr double kStartingMoney = 500;  // the sample configuration's

// What a node's caller sets out to do once he is in.
enum class Plan { Quit, Challenge, HangUp, SitLong };

struct NodeCaller {
  std::string first, last;  // as the drop file gives them
  std::string name;         // as the player file keeps it
  bool known = false;
  Plan plan = Plan::Quit;
  std::chrono::milliseconds startAfter{0};
  int hangUpStep = 0;  // with HangUp: how many steps after the welcome
};

// What happened on a node.
struct NodeRun {
  bool played = false;      // he got past the player lookup
  bool toldInUse = false;   // he was told the game is in use on another line
  bool issued = false;      // his Enter that issues a challenge went
  bool hadARecord = false;  // he saw the challenge report, which follows a new player's record
  std::optional<int> exitCode;
  std::string trouble;      // what went wrong, for the failure message
};

std::vector<NodeCaller> DrawCallers(std::mt19937& random) {
  const char* names[][3] = {{"ANNA", "NODE", "Anna Node"}, {"BOB", "NODE", "Bob Node"},
                            {"CLEO", "NODE", "Cleo Node"}, {"DAN", "NODE", "Dan Node"}};
  std::vector<NodeCaller> callers;
  const int count = Draw(random, 2, 4);
  for (int i = 0; i < count; ++i) {
    NodeCaller caller;
    caller.first = names[i][0];
    caller.last = names[i][1];
    caller.name = names[i][2];
    caller.known = Draw(random, 0, 1) == 1;
    caller.plan = static_cast<Plan>(Draw(random, 0, 3));
    caller.startAfter = std::chrono::milliseconds(Draw(random, 0, 400));
    caller.hangUpStep = Draw(random, 0, 8);
    callers.push_back(caller);
  }
  return callers;
}

// The way from the welcome to the quit of a call with the plan.
Steps RestOfTheCall(const NodeCaller& caller, NodeRun& run) {
  const CallerKind kind = caller.known ? CallerKind::Known : CallerKind::New;
  Steps steps = After(ToMainMenu(kind), ToWelcome());
  if (caller.plan == Plan::Challenge || caller.plan == Plan::HangUp) {
    steps = Then(steps, {Key("+", kChallengeMenuReady), Key("c", "Enter Person's Name to Challenge (0->Quit)"),
                         Key("player 0001\r", "Enter the Amount of Money to Bet."), KeyToHoldStep("25\r"),
                         FiveHands(), Key("", "Press Enter to Continue"),
                         [&run](DoorLine& door) {
                           door.Send("\r");
                           run.issued = true;
                           return door.ReadUntil(kChallengeMenuReady);
                         },
                         Key("Q", kMainMenuReady)});
  }
  if (caller.plan == Plan::SitLong) {
    steps.push_back([](DoorLine& door) {
      // Past the five seconds a node waits for the game.
      return door.ReadUntil("never sent", 6500ms) ? ::testing::AssertionFailure() : ::testing::AssertionSuccess();
    });
  }
  return Then(steps, {Key("Q", "Are you sure (Y,N)?"), Key("Y\r", "Now Returning you to ")});
}

void RunNode(const BbsDirectory& node, const NodeCaller& caller, NodeRun& run) {
  std::this_thread::sleep_for(caller.startAfter);
  DoorLine door(node.path());
  if (auto walked = Walk(door, Then(ToTitle(), {Key(" ", "Checking user file")})); !walked) {
    run.trouble = walked.message();
    return;
  }
  const auto inOrInUse = [&door](const CallerScreen&) {
    return door.received().find("Press any key to take your seat") != std::string::npos ||
           door.received().find("being played on another line") != std::string::npos;
  };
  // The lock is waited for five seconds.
  if (auto seen = door.ReadUntil(inOrInUse, "the welcome or the game in use", 8s); !seen) {
    run.trouble = seen.message();
    return;
  }
  if (door.received().find("being played on another line") != std::string::npos) {
    run.toldInUse = true;
    run.exitCode = door.WaitForExit();
    return;
  }
  run.played = true;
  Steps rest = RestOfTheCall(caller, run);
  if (caller.plan == Plan::HangUp) {
    rest.resize(std::min<std::size_t>(rest.size() - 2, static_cast<std::size_t>(caller.hangUpStep)));
  }
  if (auto walked = Walk(door, rest); !walked) run.trouble = walked.message();
  run.hadARecord = door.received().find("Checking for any waiting challenges") != std::string::npos;
  if (caller.plan == Plan::HangUp) door.HangUp();
  run.exitCode = door.WaitForExit(5s);
}

struct Challenge {
  int16_t challengee, challenger;
  double stake;
  auto operator<=>(const Challenge&) const = default;
};

std::vector<Challenge> WaitingChallenges(const std::string& file) {
  std::vector<Challenge> waiting;
  for (std::size_t at = 0; at + challenge::kChallengeRecordSize <= file.size(); at += challenge::kChallengeRecordSize) {
    const auto record = challenge::DecodeChallengeRecord(reinterpret_cast<const uint8_t*>(file.data() + at));
    if (challenge::ChallengeStatus::Decode(record.status).WaitsForChallengee()) {
      waiting.push_back({record.challengee, record.challenger, record.stake.Value()});
    }
  }
  return waiting;
}

std::map<std::string, int> NameCounts(const std::string& file) {
  std::map<std::string, int> counts;
  for (std::size_t at = 0; at + players::kPlayerRecordSize <= file.size(); at += players::kPlayerRecordSize) {
    std::string name = players::DecodePlayerRecord(reinterpret_cast<const uint8_t*>(file.data() + at)).name.Text();
    ++counts[name.substr(0, name.find('\0'))];
  }
  return counts;
}

TEST(Nodes, EveryCallerPlaysOrIsToldAndNoPlayerOrChallengeIsLost) {
  RunTrials("nodes", 5001, 1, 30, [](std::mt19937& random, std::string& outcome) {
    const std::vector<NodeCaller> callers = DrawCallers(random);
    std::vector<KnownCaller> known;
    for (const NodeCaller& caller : callers) {
      if (caller.known) known.push_back({caller.name, 5001.0 + 7 * static_cast<double>(known.size())});
    }
    TempDir shared;
    shared.Write("KESTUSER.DAT", ManyPlayers(kBystanders, known, random));
    shared.Write("KESTCHAL.POK", ManyChallenges(200, kBystanders, random));
    const std::string playersBefore = shared.Read("KESTUSER.DAT");
    const std::vector<Challenge> waitingBefore = WaitingChallenges(shared.Read("KESTCHAL.POK"));

    std::vector<std::unique_ptr<BbsDirectory>> nodes;
    double money = 0;
    for (const NodeCaller& caller : callers) {
      auto node = std::make_unique<BbsDirectory>();
      node->SetCaller(caller.first, caller.last);
      for (const char* name : {"KESTUSER.DAT", "KESTCHAL.POK"}) {
        fs::remove(node->path() / name);
        fs::create_symlink(shared.path() / name, node->path() / name);
      }
      nodes.push_back(std::move(node));
    }
    money = MoneyOnDisk(*nodes[0]);

    std::vector<NodeRun> runs(callers.size());
    {
      std::vector<std::thread> threads;
      for (std::size_t i = 0; i < callers.size(); ++i) {
        threads.emplace_back([&, i] { RunNode(*nodes[i], callers[i], runs[i]); });
      }
      for (std::thread& thread : threads) thread.join();
    }

    const std::map<std::string, int> counts = NameCounts(shared.Read("KESTUSER.DAT"));
    int newPlayers = 0, played = 0, toldInUse = 0;
    for (std::size_t i = 0; i < callers.size(); ++i) {
      const NodeCaller& caller = callers[i];
      const NodeRun& run = runs[i];
      SCOPED_TRACE(caller.name);
      EXPECT_EQ(run.trouble, "");
      EXPECT_EQ(run.exitCode, 0);
      EXPECT_TRUE(run.played != run.toldInUse) << "every caller plays or is told the game is in use";
      played += run.played;
      toldInUse += run.toldInUse;
      const auto found = counts.find(caller.name);
      const int times = found == counts.end() ? 0 : found->second;
      if (caller.known) {
        EXPECT_EQ(times, 1) << "a known player is kept once";
      } else {
        // A new caller's record is made once he has read the welcome.
        EXPECT_EQ(times, run.hadARecord ? 1 : 0) << "a new player who played is added once";
        newPlayers += times;
      }
      EXPECT_TRUE(fs::is_symlink(nodes[i]->path() / "KESTUSER.DAT")) << "the link stays a link";
      EXPECT_TRUE(fs::is_symlink(nodes[i]->path() / "KESTCHAL.POK"));
    }
    for (const auto& [name, count] : NameCounts(playersBefore)) {
      EXPECT_EQ(counts.count(name) ? counts.at(name) : 0, count) << name << " was lost or doubled";
    }

    const std::vector<Challenge> waitingAfter = WaitingChallenges(shared.Read("KESTCHAL.POK"));
    const std::multiset<Challenge> after(waitingAfter.begin(), waitingAfter.end());
    for (const Challenge& challenge : waitingBefore) {
      EXPECT_EQ(after.count(challenge), std::count(waitingBefore.begin(), waitingBefore.end(), challenge))
          << "a waiting challenge was lost";
    }
    int issued = 0;
    for (const NodeRun& run : runs) issued += run.issued;
    EXPECT_EQ(waitingAfter.size(), waitingBefore.size() + static_cast<std::size_t>(issued))
        << "each challenge issued is there, and nothing else";
    EXPECT_EQ(MoneyOnDisk(*nodes[0]), money + kStartingMoney * newPlayers);
    EXPECT_EQ(Temporaries(shared.path()), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(shared.path() / challenge::kStepJournalName));
    outcome = std::to_string(callers.size()) + " nodes, " + std::to_string(toldInUse) + " told in use";
  });
}

}  // namespace
}  // namespace kestrine::testing
