// A call killed in the middle of a challenge step leaves its journal (door/challenge/
// step_journal.h). The next call finishes the step before it reads a file, or, when the step
// cannot be finished, stops before it changes one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/file_journal.h"
#include "door/challenge/challenge_record.h"
#include "door/challenge/step_journal.h"
#include "tests/challenge/challenge_files.h"
#include "tests/players/player_fixtures.h"
#include "tests/support/call_rig.h"

namespace kestrine::testing {
namespace {

namespace fs = std::filesystem;
using players::testing::FileBytes;
using players::testing::Player;

class UnfinishedStepTest : public ::testing::Test {
 protected:
  UnfinishedStepTest() {
    // Ann's challenge for John (who will be player 2) is on disk, but her stake has not left
    // her bank there yet.
    files.players = FileBytes({Player("Ann Lee", 900, 1)});
    files.challenges = annsRecord;
  }
  // The step the killed call was making: Ann's bank with the stake out, and her record.
  std::vector<StepWrite> AnnsStep(const CallRig& rig) const {
    return {{rig.dir / "KESTCHAL.POK", 0, annsRecord},
            {rig.dir / "KESTUSER.DAT", std::nullopt, FileBytes({Player("Ann Lee", 800, 1)})}};
  }
  // The journal as a call killed just after writing it left it.
  static ::testing::AssertionResult LeaveJournal(const CallRig& rig, std::vector<StepWrite> writes) {
    Result<JournalPlace> place = challenge::StepJournalPlace(RealFiles(), rig.dir.path());
    if (!place.ok()) return ::testing::AssertionFailure() << place.status().Text();
    Result<FileStep> step = FileStep::Begin(RealFiles(), *place, std::move(writes));
    if (!step.ok()) return ::testing::AssertionFailure() << step.status().Text();
    return ::testing::AssertionSuccess();
  }
  const std::string annsRecord = challenge::testing::RecordBytes(2, 1, 100, challenge::OutcomeWaiting);
  BbsFiles files;
};

TEST_F(UnfinishedStepTest, IsFinishedBeforeThePlayersAreRead) {
  files.challenges.clear();  // killed before the record was appended
  CallRig rig(files);
  ASSERT_TRUE(LeaveJournal(rig, AnnsStep(rig)));
  rig.SignOnNewCaller();
  rig.Caller("QY\r");
  EXPECT_EQ(rig.Run(), 0);

  const std::vector<players::PlayerRecord> saved = rig.SavedPlayers();
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[0].bank.Value(), 800.0) << "the stake the step took is kept out of Ann's bank";
  EXPECT_EQ(rig.File("KESTCHAL.POK"), annsRecord) << "and is in the record";
  EXPECT_NE(rig.line.sent.find("has Challenged you for"), std::string::npos)
      << "John is told of it in this very call";
  EXPECT_FALSE(fs::exists(rig.dir / challenge::kStepJournalName));
  EXPECT_EQ(rig.LogEvents().at(1), "John Smith: finished the challenge step of a call that was killed in the "
                                   "middle of it (" + (rig.dir.path() / challenge::kStepJournalName).string() + ")");
}

// A node killed in the middle of a step while this call plays: the call's next take of the
// lock (here its list) finishes the step before it reads the players.
TEST_F(UnfinishedStepTest, LeftByANodeKilledMeanwhileIsFinishedAtTheNextTake) {
  files.challenges.clear();
  files.players = FileBytes({Player("Ann Lee", 900, 1), Player("John Smith", 300, 2)});
  CallRig rig(files);
  rig.SignOnKnownCaller();
  std::vector<StepWrite> annsStep = {
      {rig.dir / "KESTCHAL.POK", 0, annsRecord},
      {rig.dir / "KESTUSER.DAT", std::nullopt, FileBytes({Player("Ann Lee", 800, 1), Player("John Smith", 300, 2)})}};
  ::testing::AssertionResult left = ::testing::AssertionSuccess();
  rig.line.AddStep(0, [&] { left = LeaveJournal(rig, annsStep); });
  rig.Caller("T");
  rig.Caller("\r");
  rig.Caller("QY\r");
  EXPECT_EQ(rig.Run(), 0);
  ASSERT_TRUE(left);

  EXPECT_FALSE(fs::exists(rig.dir / challenge::kStepJournalName));
  const std::vector<players::PlayerRecord> saved = rig.SavedPlayers();
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[0].number, 1);
  EXPECT_EQ(saved[0].bank.Value(), 800.0) << "the stake the step took stays out of Ann's bank";
  EXPECT_EQ(rig.File("KESTCHAL.POK"), annsRecord);
  const std::vector<std::string> events = rig.LogEvents();
  EXPECT_NE(std::find(events.begin(), events.end(),
                      "John Smith: finished the challenge step of a call that was killed in the middle of it (" +
                          (rig.dir.path() / challenge::kStepJournalName).string() + ")"),
            events.end())
      << ::testing::PrintToString(events);
}

TEST_F(UnfinishedStepTest, ThatCannotBeFinishedStopsTheDoorAndTouchesNothing) {
  CallRig rig(files);
  ASSERT_TRUE(LeaveJournal(rig, AnnsStep(rig)));
  // A challenge file that cannot be written: a directory has taken its place.
  fs::rename(rig.dir / "KESTCHAL.POK", rig.dir / "KESTCHAL.OLD");
  fs::create_directory(rig.dir / "KESTCHAL.POK");
  const std::string journal = rig.File(challenge::kStepJournalName);
  rig.SignOnNewCaller();
  EXPECT_EQ(rig.Run(), 0);

  EXPECT_NE(rig.local.Dump().find("Missing KESTUSER.DAT File"), std::string::npos);
  EXPECT_EQ(rig.File("KESTUSER.DAT"), files.players);
  EXPECT_EQ(rig.File("KESTCHAL.OLD"), files.challenges);
  EXPECT_EQ(rig.File(challenge::kStepJournalName), journal) << "kept for a call that can finish it";
  const std::string why = (rig.dir.path() / "KESTCHAL.POK").string() + ": open: Is a directory";
  EXPECT_EQ(rig.LogEvents().at(1),
            "John Smith: could not finish the challenge step of a call that was killed or failed: " + why);
}

}  // namespace
}  // namespace kestrine::testing
