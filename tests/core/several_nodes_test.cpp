// Whole calls while another node of the BBS saves the shared files: what that node saved is
// kept, this call's own changes are added to it, and the lists show its players.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "door/players/player_file_lock.h"
#include "tests/players/player_fixtures.h"
#include "tests/support/held_lock.h"
#include "tests/support/call_rig.h"

namespace kestrine::testing {
namespace {

using players::PlayerRecord;

using players::testing::Stored;

// John Smith, the caller, and Anna, who plays on another node.
std::vector<PlayerRecord> TwoPlayers() { return {Stored("John Smith", 500, 1), Stored("Anna Short", 700, 2)}; }

class AnotherNode : public ::testing::Test {
 protected:
  AnotherNode() {
    BbsFiles files;
    files.players = players::testing::FileBytes(TwoPlayers());
    rig.Lay(files);
  }
  // What the other node's save leaves: Anna has played, a challenge she lost paid John 200,
  // and a new player has come.
  void OtherNodeSaves() {
    std::vector<PlayerRecord> onDisk = TwoPlayers();
    onDisk[0].bank = Real48::FromDouble(700);
    onDisk[0].challengeEarnings = Real48::FromDouble(200);
    onDisk[1].bank = Real48::FromDouble(450);
    onDisk[1].handsPlayed = 31;
    onDisk[1].challengeEarnings = Real48::FromDouble(-200);
    onDisk.push_back(Stored("Zed Rich", 5000, 3));
    theirs = onDisk;
    rig.dir.Write("KESTUSER.DAT", players::testing::FileBytes(onDisk));
  }
  CallRig rig;
  std::vector<PlayerRecord> theirs;
};

TEST_F(AnotherNode, ItsSaveDuringTheCallIsKeptAndTheCallsChangesAreAddedToIt) {
  rig.SignOnKnownCaller();
  rig.line.AddStep(0, [this] {
    OtherNodeSaves();
    rig.line.SendNow("QY\r");
  });
  EXPECT_EQ(rig.Run(), 0);

  std::vector<PlayerRecord> saved = rig.SavedPlayers();
  std::sort(saved.begin(), saved.end(), [](const PlayerRecord& a, const PlayerRecord& b) { return a.number < b.number; });
  ASSERT_EQ(saved.size(), 3u) << "the other node's new player is kept";
  // John: the other node's payment, plus his own call's one more game and today's minutes.
  PlayerRecord john = theirs[0];
  john.gamesPlayed = 4;
  john.lastDate = saved[0].lastDate;
  john.minutesLeft = saved[0].minutesLeft;
  EXPECT_EQ(saved[0].lastDate.Text(), "1222");
  EXPECT_EQ(players::testing::FileBytes({saved[0], saved[1], saved[2]}),
            players::testing::FileBytes({john, theirs[1], theirs[2]}));
}

TEST_F(AnotherNode, TheTopWinnersListShowsWhatItSaved) {
  rig.SignOnKnownCaller();
  terminal::ScreenModel shown;
  rig.line.AddStep(0, [this] { OtherNodeSaves(); });
  rig.Caller("\x1b[C");  // Top Winners
  rig.Caller("\r");
  rig.line.AddStep(500, [&] { shown = rig.CallerView().model(); });
  rig.Caller("\x1b", 1000);  // then nothing more: the call ends for inactivity
  rig.Run();
  EXPECT_NE(shown.RowText(2).find("#1 Zed Rich                    $ 5000"), std::string::npos) << shown.Dump();
  EXPECT_NE(shown.RowText(3).find("#2 John Smith                  $ 700 "), std::string::npos);
  EXPECT_NE(shown.RowText(4).find("#3 Anna Short                  $ 450 "), std::string::npos);
  // The status panel shows the money the other node paid him, and his new place.
  EXPECT_NE(shown.RowText(6).find("Ranking :# 2    of  3"), std::string::npos);
  EXPECT_NE(shown.RowText(7).find("Bank    :$        700.00"), std::string::npos);
}

// The same list while a node stuck in the middle of a save holds the lock: it shows the
// players as the call last saw them, and the log says why.
TEST_F(AnotherNode, TheTopWinnersListUnderAStuckPeerShowsTheCallsOwnView) {
  rig.SignOnKnownCaller();
  std::optional<players::PlayerFileLock> stuck;
  terminal::ScreenModel shown;
  rig.line.AddStep(0, [&] {
    OtherNodeSaves();
    stuck = TakeLock(rig.dir.path(), rig.clock, 0);
  });
  rig.Caller("\x1b[C");  // Top Winners
  rig.Caller("\r");
  rig.line.AddStep(500, [&] {
    shown = rig.CallerView().model();
    stuck.reset();
  });
  rig.Caller("\x1b", 1000);
  rig.Run();
  EXPECT_NE(shown.RowText(2).find("#1 Anna Short                  $ 700 "), std::string::npos) << shown.Dump();
  const std::vector<std::string> events = rig.LogEvents();
  EXPECT_TRUE(std::any_of(events.begin(), events.end(), [&](const std::string& line) {
    return line.starts_with("John Smith: could not read the players again (" +
                            (rig.dir.path() / "kestuser.lck").string() + ": lock: ");
  })) << ::testing::PrintToString(events);
}

// A node stuck in the middle of a save holds the lock past every wait: the list is read
// without it, and the call goes on and saves once the lock is free again.
TEST_F(AnotherNode, AStuckPeerCostsTheStepThatNeedsTheLockNotTheCall) {
  rig.SignOnKnownCaller();
  std::optional<players::PlayerFileLock> stuck;
  rig.line.AddStep(0, [&] { stuck = TakeLock(rig.dir.path(), rig.clock, 0); });
  rig.Caller("+");   // the challenge menu
  rig.Caller("\r");  // its results list: the challenge file is read without the lock
  rig.Caller("\r");
  rig.line.AddStep(0, [&] {
    ASSERT_TRUE(stuck.has_value());
    stuck.reset();
  });
  rig.Caller("q");
  rig.Caller("QY\r");
  EXPECT_EQ(rig.Run(), 0);
  EXPECT_EQ(rig.Sent().find("another line"), std::string::npos);
  const std::vector<PlayerRecord> saved = rig.SavedPlayers();
  ASSERT_EQ(saved.size(), 2u);
  const PlayerRecord& john = saved[0].number == 1 ? saved[0] : saved[1];
  EXPECT_EQ(john.gamesPlayed, 4) << "the call's own progress is saved at its end";
  for (const std::string& line : rig.LogEvents()) {
    EXPECT_EQ(line.find("lock was not obtained"), std::string::npos) << "reading a list is no step: " << line;
  }
}

}  // namespace
}  // namespace kestrine::testing
