/*
 * Plays the caller's side of issuing a challenge: naming an opponent, entering a stake, playing
 * five hands and leaving a record for the opponent to answer. Keys, decks and faults are queued on
 * the rig first, because IssueChallenge runs to its end in one call and takes its input from that
 * queue. The tests then compare the bank in the player table, the challenge file and the sent
 * bytes. The rule behind most of them is that the stake is either in the caller's bank or in a
 * written record, never in both or neither.
 */
#include "door/challenge/issue_challenge.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <gtest/gtest.h>

#include "door/challenge/step_journal.h"
#include "door/players/player_file.h"
#include "door/terminal/exits.h"
#include "tests/challenge/challenge_rig.h"

namespace kestrine::challenge {
namespace {

using testing::ChallengeRig;
using testing::kPlayContest;
using testing::Player;

constexpr const char* kNotFound = "\x1b[31m NAME NOT FOUND";
constexpr const char* kNoFunds = "\x1b[1;34m NON SUFFICIENT FUNDS";
// Counting how often this field is sent tells how many times an amount was asked for, since a bad
// amount brings no message of its own.
constexpr const char* kAmountField = "->                      ";

class IssueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rig.SetPlayers({Player("Anna Caller", 1000, 1), Player("Bob Short", 800, 2),
                    Player("Bobby Other", 300, 3)},
                   "Anna Caller");
  }
  ChallengeRig rig;
};

TEST_F(IssueTest, ChallengeeFoundInAnyCasePaysStakeAndLeavesAWaitingRecord) {
  // Four of a kind gives 25 and the jacks 1; the three hands that fill up the contest give
  // nothing, hence the 26 points below.
  rig.LayOut({testing::kFourOfAKind, testing::kJacks});
  double bankDuringHands = 0;
  // The last Enter is already the first key of the contest, at the hold step of the first hand.
  // The look therefore happens with the contest under way, and substr(1) supplies the other ten
  // keys.
  rig.Type("bOB sHORT\r250\r\r");
  rig.LookThenType([&] { bankDuringHands = rig.Bank("Anna Caller"); }, kPlayContest.substr(1));
  IssueChallenge(rig.context);

  EXPECT_TRUE(rig.Sent(" Has a BANK of   $\x1b[32m        800.00"));
  EXPECT_EQ(bankDuringHands, 750.0) << "the stake leaves the bank before the hands";
  EXPECT_EQ(rig.Bank("Anna Caller"), 750.0);
  EXPECT_EQ(rig.Bank("Bob Short"), 800.0) << "the challengee is told nothing yet";
  ASSERT_EQ(rig.Challenges().size(), 1u);
  ChallengeRecord record = rig.Challenges()[0];
  EXPECT_EQ(record.challengee, 2);
  EXPECT_EQ(record.challenger, 1);
  EXPECT_EQ(record.stake.Value(), 250.0);
  EXPECT_EQ(record.challengerPoints, 26);
  EXPECT_EQ(record.challengeePoints, 0);
  EXPECT_EQ(record.status, OutcomeWaiting);
  EXPECT_TRUE(rig.Sent("\x1b[31;5m YOU RECIEVED 26 POINTS \x1b[0m"));
  EXPECT_EQ(rig.titleRedraws, 1);
  EXPECT_FALSE(rig.Sent(kNotFound));
}

struct NotFoundCase {
  const char* name;
  const char* typed;
};

// GoogleTest finds this by argument-dependent lookup, so a failing case is shown by its name and
// not as the raw bytes of the struct.
void PrintTo(const NotFoundCase& c, std::ostream* os) { *os << c.name; }

// IssueTest is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class IssueNameNotFoundTest : public IssueTest, public ::testing::WithParamInterface<NotFoundCase> {};

TEST_P(IssueNameNotFoundTest, AsksAgainAndZeroLeavesWithNothingChanged) {
  rig.Type(std::string(GetParam().typed) + "\r0\r");
  IssueChallenge(rig.context);
  EXPECT_EQ(rig.TimesSent(kNotFound), 1u);
  // Once for the name that fails and once more for the 0 that leaves.
  EXPECT_EQ(rig.TimesSent("Enter Person's Name to Challenge (0->Quit)"), 2u);
  EXPECT_FALSE(rig.Sent("Has a BANK of"));
  EXPECT_EQ(rig.Bank("Anna Caller"), 1000.0);
  EXPECT_TRUE(rig.Challenges().empty());
  EXPECT_EQ(rig.titleRedraws, 1);
}

// "Bob" begins two players' names and still finds neither, so only a whole name counts. The
// caller's own name is treated as unknown too, which keeps him from challenging himself.
INSTANTIATE_TEST_SUITE_P(
    Names, IssueNameNotFoundTest,
    ::testing::Values(NotFoundCase{"OwnName", "anna caller"}, NotFoundCase{"PartOfAName", "Bob"},
                      NotFoundCase{"EmptyEntryReadsAsABlank", ""}, NotFoundCase{"Nobody", "Zed"}),
    [](const ::testing::TestParamInfo<NotFoundCase>& param) { return param.param.name; });

TEST_F(IssueTest, ZeroFirstLeavesAtOnce) {
  // The entry counts as a 0 although more text follows it.
  rig.Type("0bob\r");
  IssueChallenge(rig.context);
  EXPECT_EQ(rig.TimesSent("Enter Person's Name to Challenge"), 1u);
  EXPECT_EQ(rig.titleRedraws, 1);
  EXPECT_TRUE(rig.Challenges().empty());
}

TEST_F(IssueTest, AmountsThatAreNoNumberOrNotAboveZeroAreAskedForAgainSilently) {
  // A stake of zero or below would pay out of nothing; it is refused like text.
  rig.Type("bob short\rabc\r\r0\r-50\r12x\r0.00\r10\r");
  rig.Type(kPlayContest);
  IssueChallenge(rig.context);
  // Six entries are refused (abc, the empty one, 0, -50, 12x and 0.00) and the seventh, 10, is
  // taken.
  EXPECT_EQ(rig.TimesSent(kAmountField), 7u);
  EXPECT_FALSE(rig.Sent(kNoFunds));
  EXPECT_EQ(rig.Bank("Anna Caller"), 990.0);
  ASSERT_EQ(rig.Challenges().size(), 1u);
  EXPECT_EQ(rig.Challenges()[0].stake.Value(), 10.0);
}

TEST_F(IssueTest, AmountAboveEitherBankIsRefusedAndTheSmallerBankItselfAccepted) {
  // 1000.01 is more than Anna has; 800.01 she could pay, but Bob could not. 800 equals Bob's whole
  // bank, so the limit itself is allowed and Anna keeps 200.
  rig.Type("bob short\r1000.01\r800.01\r800\r");
  rig.Type(kPlayContest);
  IssueChallenge(rig.context);
  EXPECT_EQ(rig.TimesSent(kNoFunds), 2u);
  EXPECT_EQ(rig.Bank("Anna Caller"), 200.0);
  ASSERT_EQ(rig.Challenges().size(), 1u);
  EXPECT_EQ(rig.Challenges()[0].stake.Value(), 800.0);
}

TEST_F(IssueTest, TwoChallengesToOnePlayerAppendTwoRecords) {
  rig.Type("bob short\r100\r");
  rig.Type(kPlayContest);
  IssueChallenge(rig.context);
  // The second call works on the same table and file, so the stakes add up: 1000 - 100 - 50 = 850.
  rig.Type("BOB SHORT\r50\r");
  rig.Type(kPlayContest);
  IssueChallenge(rig.context);
  ASSERT_EQ(rig.Challenges().size(), 2u);
  EXPECT_EQ(rig.Challenges()[0].stake.Value(), 100.0);
  EXPECT_EQ(rig.Challenges()[1].stake.Value(), 50.0);
  EXPECT_EQ(rig.Challenges()[1].challengee, 2);
  EXPECT_EQ(rig.Bank("Anna Caller"), 850.0);
}

TEST_F(IssueTest, PointsAboveWhatARecordHoldsStopAt255) {
  // Three royal flushes at 100 each make 300, more than the record's one-byte points can hold. The
  // score must stop at 255, as a plain cast would wrap it to 44, and the caller is told the same
  // figure that is stored.
  rig.LayOut({testing::kRoyalSpades, testing::kRoyalHearts, testing::kRoyalClubs});
  rig.Type("bob short\r100\r");
  rig.Type(kPlayContest);
  IssueChallenge(rig.context);
  ASSERT_EQ(rig.Challenges().size(), 1u);
  EXPECT_EQ(rig.Challenges()[0].challengerPoints, 255);
  EXPECT_TRUE(rig.Sent(" YOU RECIEVED 255 POINTS "));
}

// The call ends (the caller hangs up) somewhere in the contest: after this many of its keys.
class IssueCallEndsTest : public IssueTest, public ::testing::WithParamInterface<int> {};

// The exception passes out of IssueChallenge, so the stake has to be put back on the way. The
// 700.00 on the panel proves that it had really been taken, without which a bank of 1000 would
// show nothing.
TEST_P(IssueCallEndsTest, StakeGoesBackAndNoRecordIsWritten) {
  rig.Type("bob short\r300\r");
  rig.Type(kPlayContest.substr(0, static_cast<std::size_t>(GetParam())));
  rig.HangUp();
  EXPECT_THROW(IssueChallenge(rig.context), terminal::EndCallRequest);
  EXPECT_TRUE(rig.Sent("\x1b[36m        700.00 ")) << "the panel showed the stake gone";
  EXPECT_EQ(rig.Bank("Anna Caller"), 1000.0);
  EXPECT_TRUE(rig.Challenges().empty());
}

// At the first hold step, in the middle, and at the prompt that closes the contest.
INSTANTIATE_TEST_SUITE_P(KeysBeforeTheEnd, IssueCallEndsTest, ::testing::Values(0, 5, 10),
                         [](const ::testing::TestParamInfo<int>& param) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so the number is wrapped in words.
                           return "After" + std::to_string(param.param) + "Keys";
                         });

TEST_F(IssueTest, FullChallengeFileTakesNoRecordAndTheStakeStaysWithTheCaller) {
  // Exactly as long as the file may get, so a single further record would pass the limit.
  const std::string full(static_cast<std::size_t>(kMaxChallengeRecords) * kChallengeRecordSize, '\0');
  rig.dir.Write("kestchal.pok", full);
  rig.Type("bob short\r100\r");
  rig.Type(kPlayContest);
  rig.Type("\r");  // the word that it could not be saved
  IssueChallenge(rig.context);
  EXPECT_EQ(rig.dir.Read("kestchal.pok").size(), full.size());
  EXPECT_EQ(rig.Bank("Anna Caller"), 1000.0);
  EXPECT_EQ(rig.playerSaves, 0) << "a full file is seen before the stake leaves the bank on disk";
  EXPECT_EQ(rig.TimesSent("Sorry, the challenge could not be saved."), 1u);
}

struct UnsavedIssueCase {
  const char* name;
  const char* file;  // that cannot be written
  int error;
};

void PrintTo(const UnsavedIssueCase& c, std::ostream* os) { *os << c.name; }

class UnsavedIssueTest : public IssueTest, public ::testing::WithParamInterface<UnsavedIssueCase> {};

// Neither file changes, the stake stays with the caller, who is told, and the log says why.
TEST_P(UnsavedIssueTest, IssuesNothingKeepsTheStakeAndTellsTheCaller) {
  // The rig creates only the challenge file, so the player file is written here to have bytes to
  // compare with after the failed step.
  rig.dir.Write("kestuser.dat", players::EncodePlayerFile(rig.table));
  const std::string players = rig.dir.Read("kestuser.dat");
  // Only writes fail. The challenge file can still be read, so the call gets through the contest
  // and meets the error when it saves.
  rig.files.FailPath(rig.dir / GetParam().file, GetParam().error, kestrine::testing::FaultyFileSystem::Touch::Writes);
  rig.Type("bob short\r100\r");
  rig.Type(kPlayContest);
  // The checks run while the door waits for the Enter that dismisses the message, when the text is
  // still on the screen.
  rig.LookThenType(
      [&] {
        EXPECT_EQ(rig.Text(35, 5, 40), "Sorry, the challenge could not be saved.");
        EXPECT_EQ(rig.Text(35, 6, 43), "It stands as it was. Please tell the SysOp.");
        EXPECT_EQ(rig.Text(44, 9, 23), "Press Enter to Continue");
      },
      "\r");
  IssueChallenge(rig.context);
  EXPECT_EQ(rig.dir.Read("kestchal.pok"), "") << "a record with the stake still in the saved bank would pay it twice";
  EXPECT_EQ(rig.dir.Read("kestuser.dat"), players);
  EXPECT_EQ(rig.Bank("Anna Caller"), 1000.0);
  EXPECT_EQ(rig.playerSaves, 0);
  // A step that did not happen must leave no journal behind.
  EXPECT_FALSE(std::filesystem::exists(rig.dir / kStepJournalName));
  ASSERT_EQ(rig.logged.size(), 1u);
  // The log line has to name the very file that failed, followed somewhere by the system's text
  // for the error.
  EXPECT_TRUE(rig.logged[0].starts_with("could not save the challenge step: " + (rig.dir / GetParam().file).string()))
      << rig.logged[0];
  EXPECT_NE(rig.logged[0].find(std::strerror(GetParam().error)), std::string::npos) << rig.logged[0];
}

// Each file the step writes fails in turn. With the journal unwritable the other two could still
// be written, yet they too must stay unchanged.
INSTANTIATE_TEST_SUITE_P(
    Files, UnsavedIssueTest,
    ::testing::Values(UnsavedIssueCase{"ChallengeFileFull", "kestchal.pok", ENOSPC},
                      UnsavedIssueCase{"PlayerFileFull", "kestuser.dat", ENOSPC},
                      UnsavedIssueCase{"JournalReadOnly", "KESTSTEP.JNL", EROFS},
                      UnsavedIssueCase{"ChallengeFileBroken", "kestchal.pok", EIO}),
    [](const ::testing::TestParamInfo<UnsavedIssueCase>& c) { return std::string(c.param.name); });

TEST_F(IssueTest, MissingChallengeFileStopsTheDoor) {
  std::filesystem::remove(rig.dir.path() / "kestchal.pok");
  // Only a name is queued, so the missing file must be noticed before an amount is asked for. The
  // ProgramExit comes from the rig's StopForMissingFile.
  rig.Type("bob short\r");
  EXPECT_THROW(IssueChallenge(rig.context), terminal::ProgramExit);
  EXPECT_EQ(rig.Bank("Anna Caller"), 1000.0);
}

}  // namespace
}  // namespace kestrine::challenge
