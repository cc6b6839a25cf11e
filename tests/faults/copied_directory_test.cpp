// A door killed (kill -9) in the middle of a step that moves a stake leaves its journal; the
// sysop then copies the game's directory elsewhere (a move to a new disk, a restore from a
// backup) and the next call is played in the copy. The copy finishes the step in its own
// files, and the directory it was copied from is not touched at all.
#include <csignal>
#include <filesystem>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "door/challenge/step_journal.h"
#include "tests/faults/money_calls.h"
#include "tests/support/door_challenges.h"
#include "tests/support/planted_journals.h"

namespace kestrine::testing {
namespace {

namespace fs = std::filesystem;

// Anna's challenge to Bob, killed the moment the first of its writes is on the disk; whether
// it left its journal (not when the kill came after both writes). money: what the files held
// before the call.
bool KilledInTheMiddleOfAStep(const BbsDirectory& bbs, int stake, std::mt19937& random, double& money) {
  LayMoneyBbs(bbs, 'i', stake, random);
  money = MoneyOnDisk(bbs);
  SetMoneyCaller(bbs, 'i');
  DoorLine door(bbs.path());
  (void)PlayMoneyCall(door, 'i', stake, KillPlan{KillAt::StakeKey, {}, true});
  EXPECT_EQ(door.WaitForExit(), 128 + SIGKILL);
  return bbs.Exists(challenge::kStepJournalName);
}

// The game's files, the journal among them, copied over the copy's sample files.
void CopyTheGame(const BbsDirectory& from, const BbsDirectory& to) {
  for (const fs::directory_entry& entry : fs::directory_iterator(from.path())) {
    if (!entry.is_regular_file() || entry.is_symlink() || entry.path().filename() == "kestrine.log") continue;
    fs::copy_file(entry.path(), to.path() / entry.path().filename(), fs::copy_options::overwrite_existing);
  }
}

TEST(CopiedDirectory, FinishesAKilledStepInItsOwnFilesAndLeavesTheOriginalAlone) {
  std::mt19937 random(2718);
  const int stake = 250;
  BbsDirectory original;
  // A kill that came after both writes leaves nothing to finish: the step is made again.
  constexpr int kAttempts = 3;
  bool journalLeft = false;
  double money = 0;
  for (int attempt = 0; attempt < kAttempts && !journalLeft; ++attempt) {
    journalLeft = KilledInTheMiddleOfAStep(original, stake, random, money);
  }
  if (!journalLeft) GTEST_SKIP() << "every kill came after both writes: no journal to copy";
  const std::string originalBefore = TreeText(original.path());

  BbsDirectory copy;
  CopyTheGame(original, copy);
  ASSERT_TRUE(NextCall(copy));

  EXPECT_EQ(TreeText(original.path()), originalBefore) << "the directory copied from is not touched";
  EXPECT_FALSE(copy.Exists(challenge::kStepJournalName));
  EXPECT_FALSE(copy.Exists(challenge::kSetAsideJournalName));
  const std::string log = copy.Read("kestrine.log");
  EXPECT_NE(log.find("finished the challenge step of a call that was killed in the middle of it (" +
                     (copy.path() / challenge::kStepJournalName).string() + ")"),
            std::string::npos)
      << log;
  // The stake is out of Anna's bank and in her challenge, in the copy's own files.
  EXPECT_EQ(MoneyOnDisk(copy), money) << log;
  const std::optional<players::PlayerRecord> anna = SavedPlayer(copy, "Anna Short");
  ASSERT_TRUE(anna.has_value());
  EXPECT_EQ(anna->bank.Value(), 1000000.0 - stake);
}

}  // namespace
}  // namespace kestrine::testing
