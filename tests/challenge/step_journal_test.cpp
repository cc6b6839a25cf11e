// The journal of a step that moves a stake: while the step saves, it holds both writes, so
// that a crash at that moment can be finished by the next call; after the step it is gone.
#include "door/challenge/step_journal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/file_journal.h"
#include "door/challenge/answer_challenges.h"
#include "door/challenge/issue_challenge.h"
#include "door/players/player_file.h"
#include "tests/challenge/challenge_rig.h"
#include "tests/support/faulty_file_system.h"

namespace kestrine::challenge {
namespace {

using testing::ChallengeRig;
using testing::kPlayContest;
using testing::MakeRecord;
using testing::Player;

struct StepCase {
  const char* name;
  std::vector<ChallengeRecord> before;  // the challenge file
  const char* keys;
  void (*run)(ChallengeContext&);
  int recordNumber;  // the one the step writes
  uint8_t status;    // what it holds then
  const char* logged;  // how the log's line of it begins
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in StepCase's namespace;
// failures then name the step.
void PrintTo(const StepCase& step, std::ostream* out) { *out << step.name; }

class StepJournalTest : public ::testing::TestWithParam<StepCase> {
 protected:
  void SetUp() override {
    rig.SetPlayers({Player("Anna Caller", 1000, 1), Player("Bob Short", 700, 2)}, "Anna Caller");
    rig.WriteChallenges(GetParam().before);
    rig.Type(GetParam().keys);
    rig.Type(kPlayContest);  // an issue's five hands; an answer never reads them
  }
  std::filesystem::path Journal() const { return rig.dir / kStepJournalName; }
  ChallengeRig rig;
};

// Stopped as a kill would stop it just before the journal goes, the step leaves both writes
// made and the journal holding them, with what they covered before.
TEST_P(StepJournalTest, HoldsTheRecordAndThePlayersWhileTheStepSaves) {
  rig.dir.Write("kestuser.dat", players::EncodePlayerFile(rig.table));
  const std::string playersBefore = rig.dir.Read("kestuser.dat");
  const std::string recordsBefore = rig.dir.Read("kestchal.pok");
  rig.files.StopWhen("remove", Journal());
  EXPECT_THROW(GetParam().run(rig.context), kestrine::testing::SimulatedKill);
  rig.files.Clear();

  Result<std::vector<FileStep::Entry>> held = ReadJournal(rig.files, Journal());
  ASSERT_TRUE(held.ok()) << held.status().Text();
  ASSERT_EQ(held->size(), 2u);
  const FileStep::Entry& record = (*held)[0];
  EXPECT_EQ(record.write.file, "kestchal.pok") << "named as in the directory, never by where that is";
  EXPECT_EQ(record.write.offset, GetParam().recordNumber * kChallengeRecordSize);
  EXPECT_EQ(record.write.bytes,
            testing::EncodedBytes(rig.Challenges().at(static_cast<std::size_t>(GetParam().recordNumber))))
      << "the record as the step leaves it";
  EXPECT_EQ(record.sizeBefore, recordsBefore.size());
  EXPECT_EQ(record.before, recordsBefore.substr(static_cast<std::size_t>(GetParam().recordNumber) * kChallengeRecordSize,
                                                kChallengeRecordSize));
  const FileStep::Entry& playerFile = (*held)[1];
  EXPECT_EQ(playerFile.write.file, "kestuser.dat");
  EXPECT_FALSE(playerFile.write.offset.has_value()) << "the player file is replaced whole";
  EXPECT_EQ(playerFile.write.bytes, rig.dir.Read("kestuser.dat"));
  EXPECT_EQ(playerFile.before, playersBefore);
}

TEST_P(StepJournalTest, GoesOnceTheStepIsMade) {
  GetParam().run(rig.context);
  EXPECT_EQ(rig.Statuses().at(static_cast<std::size_t>(GetParam().recordNumber)), GetParam().status);
  EXPECT_EQ(rig.playerSaves, 1);
  EXPECT_FALSE(std::filesystem::exists(Journal()));
  ASSERT_EQ(rig.logged.size(), 1u) << "a line of what happened in the game, and no failure";
  EXPECT_TRUE(rig.logged[0].starts_with(GetParam().logged)) << rig.logged[0];
}

// Without its journal the step could be split by a crash: it is not made at all.
TEST_P(StepJournalTest, OneThatCannotBeWrittenMakesNothingAndIsTold) {
  const std::vector<uint8_t> before = rig.Statuses();
  std::filesystem::create_directory(Journal());
  rig.LookThenType([&] { EXPECT_TRUE(rig.ScreenShows("Sorry, the challenge could not be saved.")); }, "\r");
  GetParam().run(rig.context);
  EXPECT_EQ(rig.Statuses(), before);
  EXPECT_EQ(rig.playerSaves, 0);
  EXPECT_EQ(rig.Bank("Anna Caller"), 1000.0);
  EXPECT_EQ(rig.Bank("Bob Short"), 700.0);
  ASSERT_EQ(rig.logged.size(), 1u);
  EXPECT_EQ(rig.logged[0], "could not save the challenge step: " + Journal().string() +
                               ": replace: Is a directory; nothing of it was written");
}

INSTANTIATE_TEST_SUITE_P(
    Steps, StepJournalTest,
    ::testing::Values(StepCase{"Issue", {MakeRecord(2, 1, 50, OutcomeWaiting)}, "bob short\r250\r", IssueChallenge,
                               1, OutcomeWaiting, "challenged Bob Short for 250.00 with "},
                      StepCase{"Refusal", {MakeRecord(2, 1, 50, OutcomeWaiting), MakeRecord(1, 2, 100, 19)}, "n\r",
                               AnswerChallenges, 1, 8, "refused the challenge of Bob Short for 100.00"}),
    [](const ::testing::TestParamInfo<StepCase>& step) { return std::string(step.param.name); });

// The sysop's file is KESTUSER.DAT. A look for it that fails (at the name as the door spells
// it, or at the list of the directory) must not leave the step to write a second player file
// under the door's spelling, which later calls would read in place of his.
TEST(StepPlayerFile, AFailedLookForItMakesNoSecondOne) {
  for (const auto& [operation, what] : {std::pair{1, "the look at kestuser.dat"}, std::pair{2, "the look at KESTUSER.DAT"},
                                        std::pair{3, "the list of the directory"}}) {
    SCOPED_TRACE(what);
    ChallengeRig rig;
    rig.SetPlayers({Player("Anna Caller", 900, 1), Player("Bob Short", 700, 2)}, "Anna Caller");
    const std::string players = players::EncodePlayerFile(rig.table);
    rig.dir.Write("KestUser.dat", players);  // neither as the door spells it nor in capitals
    Result<ChallengeFile> file = ChallengeFile::Open(rig.files, rig.dir.path());
    ASSERT_TRUE(file.ok()) << file.status().Text();
    rig.files.FailOperation(operation, EIO);
    EXPECT_FALSE(MakeChallengeStep(rig.context, *file, 0, MakeRecord(2, 1, 100, OutcomeWaiting)).ok());
    EXPECT_EQ(rig.dir.Names(), (std::vector<std::string>{"KestUser.dat", "kestchal.pok"}));
    EXPECT_EQ(rig.dir.Read("KestUser.dat"), players);
    EXPECT_EQ(rig.dir.Read("kestchal.pok"), "");
    ASSERT_EQ(rig.logged.size(), 1u);
    EXPECT_NE(rig.logged[0].find("Input/output error; nothing of it was written"), std::string::npos) << rig.logged[0];
  }
}

}  // namespace
}  // namespace kestrine::challenge
