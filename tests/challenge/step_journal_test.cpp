// The journal of a step that moves a stake: while the step saves, it holds both writes, so
// that a crash at that moment can be finished by the next call; after the step it is gone.
#include "door/challenge/step_journal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/file_journal.h"
#include "door/challenge/answer_challenges.h"
#include "door/challenge/issue_challenge.h"
#include "door/players/player_file.h"
#include "tests/challenge/challenge_rig.h"

namespace kestrine::challenge {
namespace {

using testing::ChallengeRig;
using testing::kPlayContest;
using testing::MakeRecord;
using testing::Player;

// One step and what it leaves behind. Record numbers count from zero, and both steps share one
// signature, so the same test bodies serve them.
struct StepCase {
  const char* name;
  std::vector<ChallengeRecord> before;  // the challenge file
  const char* keys;
  void (*run)(ChallengeContext&);
  int recordNumber;  // the one the step writes
  uint8_t status;    // what it holds then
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

TEST_P(StepJournalTest, HoldsTheRecordAndThePlayersWhileTheStepSaves) {
  std::optional<std::vector<JournalWrite>> held;
  std::string playersAtTheSave;
  // The journal is gone after the step, so it has to be read from inside the save. This hook
  // stands in for the player save and returns true so that the step goes on to its end. The table
  // is encoded at the same moment, to match what the journal holds.
  rig.context.savePlayers = [&] {
    held = ReadJournal(Journal(), nullptr);
    playersAtTheSave = players::EncodePlayerFile(rig.table);
    return true;
  };
  GetParam().run(rig.context);

  ASSERT_TRUE(held.has_value());
  ASSERT_EQ(held->size(), 2u);
  const JournalWrite& record = (*held)[0];
  EXPECT_EQ(record.file, std::filesystem::weakly_canonical(rig.dir / "kestchal.pok"));
  // In both cases recordNumber is 1, so the write starts exactly one record's length into the
  // file.
  EXPECT_EQ(record.offset, GetParam().recordNumber * kChallengeRecordSize);
  EXPECT_EQ(record.bytes, testing::EncodedBytes(rig.Challenges().at(static_cast<std::size_t>(GetParam().recordNumber))))
      << "the record as the step leaves it";
  const JournalWrite& playerFile = (*held)[1];
  EXPECT_FALSE(playerFile.offset.has_value()) << "the player file is replaced whole";
  EXPECT_EQ(playerFile.bytes, playersAtTheSave);
  EXPECT_FALSE(std::filesystem::exists(Journal())) << "gone once the step is made";
  EXPECT_TRUE(rig.logged.empty());
}

TEST_P(StepJournalTest, OneThatCannotBeWrittenIsLoggedAndTheStepMadeAllTheSame) {
  // A directory under the journal's name makes opening it as a file fail, hence the "Is a
  // directory" in the logged line. The step must still save the players once and set the status.
  std::filesystem::create_directory(Journal());
  GetParam().run(rig.context);
  EXPECT_EQ(rig.playerSaves, 1);
  EXPECT_EQ(rig.Statuses().at(static_cast<std::size_t>(GetParam().recordNumber)), GetParam().status);
  ASSERT_EQ(rig.logged.size(), 1u);
  EXPECT_EQ(rig.logged[0], "could not write " + Journal().string() +
                               ": Is a directory; a crash now could split a challenge from its stake");
}

// The issue starts from one record, so its new one becomes number 1. The refusal answers the
// second of two records, made with 19, and leaves it at 8.
INSTANTIATE_TEST_SUITE_P(
    Steps, StepJournalTest,
    ::testing::Values(StepCase{"Issue", {MakeRecord(2, 1, 50, OutcomeWaiting)}, "bob short\r250\r", IssueChallenge,
                               1, OutcomeWaiting},
                      StepCase{"Refusal", {MakeRecord(2, 1, 50, OutcomeWaiting), MakeRecord(1, 2, 100, 19)}, "n\r",
                               AnswerChallenges, 1, 8}),
    [](const ::testing::TestParamInfo<StepCase>& step) { return std::string(step.param.name); });

}  // namespace
}  // namespace kestrine::challenge
