// A door killed (kill -9) while it saves at the end of a call: a large player file and a large
// challenge file, the caller quitting, and the kill at a random moment from his "Y" to the
// door's end. Whatever the moment, each file is exactly what it was or exactly what a
// completed save makes of it, and the next call removes whatever the killed save left.
#include <chrono>
#include <csignal>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "door/players/player_record.h"
#include "tests/faults/fault_files.h"
#include "tests/faults/fault_trials.h"
#include "tests/support/door_line.h"

namespace kestrine::testing {
namespace {

constexpr int kOtherPlayers = 1998;
constexpr int kChallenges = 30000;

// The caller's files before the call, and what a call that quits without a kill leaves.
struct Files {
  std::string players;
  std::string challenges;
};

::testing::AssertionResult OnToTheQuitQuestion(DoorLine& door) {
  if (auto seen = SignOnToMainMenu(door, CallerKind::Known); !seen) return seen;
  door.Send("Q");
  return door.ReadUntil("Are you sure (Y,N)?");
}

class KilledWhileSavingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::mt19937 random(20261222);
    before_.players = ManyPlayers(kOtherPlayers, {{std::string(kSampleCaller), 5001}}, random);
    before_.challenges = ManyChallenges(kChallenges, kOtherPlayers, random);

    // The bytes a completed save gives, and how long the save takes from the caller's "Y" to
    // the door's end: the kills are spread over a little more than that.
    BbsDirectory bbs;
    Lay(bbs);
    DoorLine door(bbs.path());
    ASSERT_TRUE(OnToTheQuitQuestion(door));
    const auto quit = std::chrono::steady_clock::now();
    door.Send("Y\r");
    ASSERT_EQ(door.WaitForExit(), 0);
    window_ = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - quit) * 5 / 4;
    after_.players = bbs.Read("KESTUSER.DAT");
    after_.challenges = bbs.Read("KESTCHAL.POK");
    ASSERT_NE(after_.players, before_.players) << "the save must change the player file";
    ASSERT_NE(after_.challenges, before_.challenges) << "and drop the finished challenges";
    std::cout << "the save takes " << window_.count() * 4 / 5 << " us; kills spread over " << window_.count()
              << " us" << std::endl;
  }

  void Lay(const BbsDirectory& bbs) const {
    bbs.Write("KESTUSER.DAT", before_.players);
    bbs.Write("KESTCHAL.POK", before_.challenges);
  }

  // What the kill left of the player file, by name; nothing when it is neither.
  std::optional<std::string> PlayerFileState(const std::string& players) const {
    if (players == before_.players) return "old";
    if (SameButTheMinutesOf(players, after_.players, kSampleCaller)) return "new";
    return std::nullopt;
  }

  std::optional<std::string> ChallengeFileState(const std::string& challenges) const {
    if (challenges == before_.challenges) return "old";
    if (challenges == after_.challenges) return "new";
    return std::nullopt;
  }

  Files before_;
  Files after_;
  std::chrono::microseconds window_{0};
};

TEST_F(KilledWhileSavingTest, LeavesEachFileOldOrNewAndTheNextCallCleansUp) {
  RunTrials("killed while saving", 1000, 4, 120, [this](std::mt19937& random, std::string& outcome) {
    // The seed draws where in the window the kill lands.
    const auto delay = window_ * Draw(random, 0, 1000) / 1000;
    BbsDirectory bbs;
    Lay(bbs);
    std::optional<int> code;
    std::vector<std::string> leftBehind;
    {
      DoorLine door(bbs.path());
      ASSERT_TRUE(OnToTheQuitQuestion(door));
      door.Send("Y\r");
      std::this_thread::sleep_for(delay);
      door.Kill();
      code = door.WaitForExit();
      leftBehind = Temporaries(bbs.path());
    }
    ASSERT_TRUE(code == 0 || code == 128 + SIGKILL) << "exit code " << code.value_or(-1);
    // A door that was through before the kill shows the save to be shorter than measured:
    // the later kills are spread over the shorter time.
    if (code == 0) window_ = std::min(window_, delay * 11 / 10);
    const std::optional<std::string> players = PlayerFileState(bbs.Read("KESTUSER.DAT"));
    const std::optional<std::string> challenges = ChallengeFileState(bbs.Read("KESTCHAL.POK"));
    EXPECT_TRUE(players) << "the player file is neither the old one nor the new one, after " << delay.count() << " us";
    EXPECT_TRUE(challenges) << "the challenge file is neither the old one nor the new one, after " << delay.count()
                            << " us";

    // The next call signs on and quits; it finds what the kill left and removes it.
    DoorLine next(bbs.path());
    EXPECT_TRUE(SignOnToMainMenu(next, CallerKind::Known));
    EXPECT_TRUE(QuitFromMainMenu(next));
    EXPECT_EQ(Temporaries(bbs.path()), std::vector<std::string>{}) << "after the next call";
    EXPECT_EQ(bbs.Read("KESTUSER.DAT").size(), before_.players.size()) << "every player, once";

    outcome = code == 0 ? "ended before the kill"
                        : "players " + players.value_or("?") + ", challenges " + challenges.value_or("?");
    if (!leftBehind.empty()) outcome += ", a temporary left";
  });
}

}  // namespace
}  // namespace kestrine::testing
