// A call that finds a step's journal it may not finish: one naming files outside the game (a
// directory copied from elsewhere, a journal planted to have the sysop's file replaced), or
// no journal at all. The call sets it aside as KESTSTEP.BAD, writes nothing it names, logs
// why and plays on; a sound journal, of this door or an earlier one, is finished as before.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "door/challenge/step_journal.h"
#include "tests/challenge/challenge_files.h"
#include "tests/players/player_fixtures.h"
#include "tests/support/call_rig.h"
#include "tests/support/planted_journals.h"

namespace kestrine::testing {
namespace {

namespace fs = std::filesystem;
using players::testing::FileBytes;
using players::testing::Player;

class PlantedJournalTest : public ::testing::TestWithParam<PlantedJournal> {
 protected:
  PlantedJournalTest() {
    files.players = FileBytes({Player("Ann Lee", 900, 1)});
    // The directory the game was copied from holds the same files.
    outside.Write("KESTUSER.DAT", files.players);
    outside.Write("KESTCHAL.POK", files.challenges);
  }
  // Ann's stake of 100 leaves her bank for her challenge to John (who will be player 2).
  const PlantedStep step{challenge::testing::RecordBytes(2, 1, 100, challenge::OutcomeWaiting),
                         FileBytes({Player("Ann Lee", 800, 1)})};
  BbsFiles files;
  TempDir outside;
};

TEST_P(PlantedJournalTest, IsFinishedWhenSoundAndOtherwiseSetAsideWhileTheCallGoesOn) {
  CallRig rig(files);
  GetParam().plant(rig.dir.path(), outside.path(), step);
  const bool regular = fs::is_regular_file(fs::symlink_status(rig.dir / challenge::kStepJournalName));
  const std::string planted = regular ? rig.File(challenge::kStepJournalName) : "";
  const std::string outsideBefore = TreeText(outside.path());
  rig.SignOnNewCaller();
  rig.Caller("QY\r");
  EXPECT_EQ(rig.Run(), 0);

  EXPECT_EQ(rig.local.Dump().find("Missing "), std::string::npos) << rig.local.Dump();
  EXPECT_FALSE(fs::exists(fs::symlink_status(rig.dir / challenge::kStepJournalName)));
  EXPECT_EQ(TreeText(outside.path()), outsideBefore) << "nothing outside the game is written";
  const std::vector<players::PlayerRecord> saved = rig.SavedPlayers();
  ASSERT_EQ(saved.size(), 2u) << "the caller played and was saved";
  const std::string journal = (rig.dir.path() / challenge::kStepJournalName).string();
  if (GetParam().sound) {
    EXPECT_EQ(saved[0].bank.Value(), 800.0);
    EXPECT_EQ(rig.File("KESTCHAL.POK"), step.challenges);
    EXPECT_EQ(
        rig.LogEvents().at(1),
        "John Smith: finished the challenge step of a call that was killed in the middle of it (" + journal + ")");
    return;
  }
  EXPECT_EQ(saved[0].bank.Value(), 900.0) << "none of the journal's writes is made";
  EXPECT_EQ(rig.File("KESTCHAL.POK"), files.challenges);
  const fs::path aside = rig.dir / challenge::kSetAsideJournalName;
  if (regular) {
    EXPECT_EQ(rig.File(challenge::kSetAsideJournalName), planted) << "kept byte for byte for the sysop";
  } else {
    EXPECT_TRUE(fs::is_directory(aside));
  }
  EXPECT_EQ(rig.LogEvents().at(1),
            "John Smith: set aside the challenge step's journal " + journal +
                " as KESTSTEP.BAD, none of its writes made: " + PlantedWhy(GetParam(), rig.dir.path(), outside.path()));
}

INSTANTIATE_TEST_SUITE_P(Journals, PlantedJournalTest, ::testing::ValuesIn(PlantedJournals()),
                         [](const ::testing::TestParamInfo<PlantedJournal>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace kestrine::testing
