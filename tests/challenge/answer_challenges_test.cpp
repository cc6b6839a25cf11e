/*
 * Plays the answering of challenges from the challenged player's side on a scripted terminal, then
 * checks the screen, the challenge records and the banks. Keys and hands are queued on the rig
 * first, because AnswerChallenges runs to its closing line, or to the end of the call, in one go.
 * The challenger's stake has already left his bank, so when he loses nothing more is taken, a
 * refusal or a tie returns it once, and when he wins he receives it twice. Later tests cut the
 * call or fail the player file midway and check that records and banks still agree.
 */
#include "door/challenge/answer_challenges.h"

#include <gtest/gtest.h>

#include "door/terminal/exits.h"
#include "tests/challenge/challenge_rig.h"

namespace kestrine::challenge {
namespace {

using testing::ChallengeRig;
using testing::kPlayContest;
using testing::MakeRecord;
using testing::Player;

constexpr const char* kNoMore = "\x1b[35m NO MORE CHALLENGES FOUND";

// Anna answers; Bob issued his challenges earlier and his bank has already paid the stake.
class AnswerTest : public ::testing::Test {
 protected:
  // The last number of each player is the one a challenge record names him by. Anna, number 1, is
  // the caller; Cleo's 400 shows whether money strays to a player outside the contest.
  void SetUp() override {
    rig.SetPlayers({Player("Anna Caller", 1000, 1), Player("Bob Short", 700, 2),
                    Player("Cleo Third", 400, 3)},
                   "Anna Caller");
  }
  ChallengeRig rig;
};

// One contest for a stake of 100 and what it must leave behind. The bank and earnings columns are
// final values, counted from 1000 for Anna and 700 for Bob.
struct OutcomeCase {
  const char* name;
  uint8_t challengerPoints;
  std::vector<std::string> hands;  // the challengee's
  uint8_t challengeePoints;
  uint8_t status;
  const char* outcomeText;
  double annaBank, annaEarnings, bobBank, bobEarnings;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failure
// messages instead of a dump of its bytes.
void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.name; }

// AnswerTest already brings in ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class AnswerOutcomeTest : public AnswerTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(AnswerOutcomeTest, StakeMovesByThePoints) {
  const OutcomeCase& c = GetParam();
  rig.WriteChallenges({MakeRecord(1, 2, 100, 9, c.challengerPoints)});
  rig.LayOut(c.hands);
  // The keys go in the order they are asked for: accept, play the hands through, then leave the
  // closing line.
  rig.Type("y");
  rig.Type(kPlayContest);
  rig.Type("\r");
  AnswerChallenges(rig.context);

  ASSERT_EQ(rig.Challenges().size(), 1u);
  EXPECT_EQ(rig.Challenges()[0].status, c.status);
  EXPECT_EQ(rig.Challenges()[0].challengeePoints, c.challengeePoints);
  // The challenger's points are carried through the rewrite of the record as they were issued.
  EXPECT_EQ(rig.Challenges()[0].challengerPoints, c.challengerPoints);
  EXPECT_EQ(rig.Bank("Anna Caller"), c.annaBank);
  EXPECT_EQ(rig.Earnings("Anna Caller"), c.annaEarnings);
  EXPECT_EQ(rig.Bank("Bob Short"), c.bobBank);
  EXPECT_EQ(rig.Earnings("Bob Short"), c.bobEarnings);
  EXPECT_EQ(rig.Bank("Cleo Third"), 400.0);
  EXPECT_TRUE(rig.Sent(c.outcomeText));
  // The caller plays without knowing the score to beat: question marks stand where the
  // challenger's points would be.
  EXPECT_TRUE(rig.Sent("\x1b[36m POINTS TO BEAT ->\x1b[33m ??"));
  EXPECT_TRUE(rig.Sent("Bob Short")) << "the challenger's name on the outcome screen";
  EXPECT_TRUE(rig.Sent(kNoMore));
  EXPECT_EQ(rig.titleRedraws, 1);
}

// Earnings move by one stake, but Bob's bank moves by what he is owed. When he wins he gets his
// own 100 and Anna's, 700 + 200 = 900; on a tie just his own, 800; when he loses his bank stays at
// 700 while his earnings fall to -100. The 26 to 25 case wins by a single point.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, AnswerOutcomeTest,
    ::testing::Values(
        OutcomeCase{"ChallengeeWins26To25", 25, {testing::kFourOfAKind, testing::kJacks}, 26, 17,
                    "\x1b[37;5m YOU WON THE CHALLENGE \x1b[0;1m", 1100, 100, 700, -100},
        OutcomeCase{"ChallengerWins10To8", 10, {testing::kThreeOfAKind}, 8, 16,
                    "\x1b[31m  YOU LOST THE CHALLENGE!!", 900, -100, 900, 100},
        OutcomeCase{"TieAtNothing", 0, {}, 0, 15, "\x1b[36m IT WAS A TIE NOBODY WINS", 1000, 0, 800, 0}),
    [](const ::testing::TestParamInfo<OutcomeCase>& param) { return param.param.name; });

// The bank is raised to 5000 because the usual 1000 would not cover 1,234.50 and the challenge
// would be refused. The two LayOut calls serve the two contests in order: jacks beat 0 points, and
// nothing loses to 30.
TEST_F(AnswerTest, WinAndLossShowTheStakeWithoutBlanks) {
  rig.Named("Anna Caller").bank = Real48::FromDouble(5000);
  rig.WriteChallenges({MakeRecord(1, 2, 1234.5, 9, 0), MakeRecord(1, 2, 2000, 9, 30)});
  rig.LayOut({testing::kJacks});
  rig.LayOut({});
  rig.Type("Y" + kPlayContest + "Y" + kPlayContest + "\r");
  AnswerChallenges(rig.context);
  EXPECT_TRUE(rig.Sent("\x1b[36m YOU RECEIVE $\x1b[34m 1,234.50"));
  EXPECT_TRUE(rig.Sent("\x1b[36m YOU LOSE $ 2,000.00"));
  EXPECT_TRUE(rig.Sent("\x1b[34m$ 1,234.50"));
  EXPECT_EQ(rig.Statuses(), (std::vector<uint8_t>{17, 16}));
}

// Reads the drawn screen rather than the bytes sent, so text overwritten or cut off by a later
// write would show. Each look is taken before the keys that would move on to another screen.
TEST_F(AnswerTest, TheQuestionAndTheLossShowEveryLetter) {
  rig.WriteChallenges({MakeRecord(1, 2, 100, 9, 10)});
  rig.LayOut({});
  std::string question, loss, lossColour;
  // One key short of a whole contest, so that the outcome screen is still up when the next look is
  // taken.
  rig.LookThenType([&] { question = rig.Text(38, 10, 30); }, "y" + kPlayContest.substr(1));
  rig.LookThenType(
      [&] {
        // The text begins with two blanks at column 41, so the colour is read at column 43, on the
        // first letter of YOU.
        loss = rig.Text(41, 8, 26);
        lossColour = kestrine::testing::Attributes(rig.Screen().model(), 43, 8, 1);
      },
      "\r\r");
  AnswerChallenges(rig.context);
  EXPECT_EQ(question, " Y)es N)o S)kip it for now  ->");
  EXPECT_EQ(loss, "  YOU LOST THE CHALLENGE!!");
  EXPECT_EQ(lossColour, "0c") << "the loss in bright red";
}

// Status 19 waits just as 9 does, and a refusal turns it into 8. Bob's bank goes from 700 to 800,
// but his earnings stay at 0, because a returned stake is no gain.
TEST_F(AnswerTest, RefusalGivesTheStakeBackToTheChallenger) {
  rig.WriteChallenges({MakeRecord(1, 2, 100, 19, 25)});
  rig.Type("n\r");
  AnswerChallenges(rig.context);
  EXPECT_EQ(rig.Statuses(), (std::vector<uint8_t>{8}));
  EXPECT_EQ(rig.Bank("Bob Short"), 800.0);
  EXPECT_EQ(rig.Earnings("Bob Short"), 0.0);
  EXPECT_EQ(rig.Bank("Anna Caller"), 1000.0);
  EXPECT_EQ(rig.shuffles, 0);
}

// One cent short of the stake is enough to be refused, even though y is pressed. The extra return
// key answers the notice about the funds.
TEST_F(AnswerTest, BankBelowTheStakeForcesARefusalWhateverIsPressed) {
  rig.Named("Anna Caller").bank = Real48::FromDouble(99.99);
  rig.WriteChallenges({MakeRecord(1, 2, 100, 9, 25)});
  rig.Type("y\r\r");
  AnswerChallenges(rig.context);
  EXPECT_TRUE(rig.Sent("NON SUFFICIENT FUNDS"));
  EXPECT_EQ(rig.Statuses(), (std::vector<uint8_t>{8}));
  EXPECT_EQ(rig.Bank("Bob Short"), 800.0);
  // 99.99 has no exact binary form and is rounded again on its way into a Real48, so the
  // comparison is with the value that comes back out, not with the literal.
  EXPECT_EQ(rig.Bank("Anna Caller"), Real48::FromDouble(99.99).Value());
  EXPECT_EQ(rig.shuffles, 0) << "no hands are played";
}

// The x and the 7 do nothing, S skips the first challenge and s the second. A skipped 19 is
// written back as 9, and the heading sent exactly twice shows that an ignored key does not offer
// the challenge again.
TEST_F(AnswerTest, SkipWritesWaitingBackAndOtherKeysAreIgnored) {
  rig.WriteChallenges({MakeRecord(1, 2, 100, 19, 25), MakeRecord(1, 3, 50, 9, 5)});
  rig.Type("x7S");
  rig.Type("s\r");
  AnswerChallenges(rig.context);
  EXPECT_EQ(rig.Statuses(), (std::vector<uint8_t>{9, 9}));
  EXPECT_EQ(rig.TimesSent("You have been challenged by:"), 2u);
  EXPECT_EQ(rig.Bank("Bob Short"), 700.0);
  EXPECT_EQ(rig.Bank("Cleo Third"), 400.0);
}

// Of the five records, the first is addressed to player 2, and the second and fourth carry
// statuses 8 and 17, which do not wait. That leaves the stakes of 30 and 50, and only those two
// records may change.
TEST_F(AnswerTest, OnlyChallengesWaitingForTheCallerAreOfferedInFileOrder) {
  rig.WriteChallenges({MakeRecord(2, 1, 10, 9), MakeRecord(1, 3, 20, 8), MakeRecord(1, 3, 30, 9),
                       MakeRecord(1, 2, 40, 17), MakeRecord(1, 2, 50, 19)});
  std::string firstShown, secondShown;
  rig.LookThenType([&] { firstShown = rig.Text(50, 6, 10); }, "n");
  rig.LookThenType([&] { secondShown = rig.Text(50, 6, 10); }, "n\r");
  AnswerChallenges(rig.context);
  EXPECT_EQ(firstShown, "$ 30.00   ");
  EXPECT_EQ(secondShown, "$ 50.00   ");
  EXPECT_EQ(rig.Statuses(), (std::vector<uint8_t>{9, 8, 8, 17, 8}));
}

// The one waiting record has the caller as its challenger, which must not count as a challenge to
// her.
TEST_F(AnswerTest, NoneWaitingShowsOnlyTheClosingLine) {
  rig.WriteChallenges({MakeRecord(2, 1, 10, 9)});
  rig.Type("\r");
  AnswerChallenges(rig.context);
  EXPECT_FALSE(rig.Sent("You have been challenged by:"));
  EXPECT_TRUE(rig.Sent(kNoMore));
  EXPECT_EQ(rig.Statuses(), (std::vector<uint8_t>{9}));
}

// No player has number 42. The win still pays Anna her 100 and the refusal still sets status 8,
// but the stake returned by that refusal reaches no bank.
TEST_F(AnswerTest, ChallengerNoPlayerCarriesMovesNothingOnHisSide) {
  rig.WriteChallenges({MakeRecord(1, 42, 100, 9, 0), MakeRecord(1, 42, 100, 9, 0)});
  rig.LayOut({testing::kJacks});
  rig.Type("y" + kPlayContest + "n\r");
  AnswerChallenges(rig.context);
  EXPECT_TRUE(rig.Sent("\x1b[34m Unknown Player      "));
  EXPECT_EQ(rig.Statuses(), (std::vector<uint8_t>{17, 8}));
  EXPECT_EQ(rig.Bank("Anna Caller"), 1100.0);
  EXPECT_EQ(rig.Bank("Bob Short"), 700.0);
  EXPECT_EQ(rig.Bank("Cleo Third"), 400.0);
}

// Both entries numbered 2 are credited in full for the caller's loss: 700 + 200 = 900 and 600 +
// 200 = 800. Player numbers are therefore not assumed to be unique.
TEST_F(AnswerTest, EveryEntryCarryingTheChallengersNumberIsPaid) {
  rig.SetPlayers({Player("Anna Caller", 1000, 1), Player("Bob Short", 700, 2),
                  Player("Bob Twin", 600, 2)},
                 "Anna Caller");
  rig.WriteChallenges({MakeRecord(1, 2, 100, 9, 10)});
  rig.Type("y" + kPlayContest + "\r");
  AnswerChallenges(rig.context);
  EXPECT_EQ(rig.Bank("Bob Short"), 900.0);
  EXPECT_EQ(rig.Bank("Bob Twin"), 800.0);
  EXPECT_EQ(rig.Earnings("Bob Twin"), 100.0);
  EXPECT_TRUE(rig.Sent("Bob Twin")) << "the last entry names him";
}

// The keys run out partway through the hands. The status stays 19, not the 9 a skip would write,
// so the record has not been touched, and neither bank has moved.
TEST_F(AnswerTest, CallEndingDuringTheHandsLeavesTheChallengeWaiting) {
  rig.WriteChallenges({MakeRecord(1, 2, 100, 19, 10)});
  rig.Type("y\r\r\r");
  rig.HangUp();
  EXPECT_THROW(AnswerChallenges(rig.context), terminal::EndCallRequest);
  EXPECT_EQ(rig.Statuses(), (std::vector<uint8_t>{19}));
  EXPECT_EQ(rig.Bank("Anna Caller"), 1000.0);
  EXPECT_EQ(rig.Bank("Bob Short"), 700.0);
}

TEST_F(AnswerTest, CallEndingAfterTheStakeMovedRecordsTheOutcome) {
  // Without the record the challenge would still wait, and could be played and paid again.
  rig.WriteChallenges({MakeRecord(1, 2, 100, 9, 0)});
  rig.LayOut({testing::kTwoPairs});
  // The missing last key leaves the call waiting at the outcome screen, after the stake has moved;
  // the record must already hold the result by then.
  rig.Type("y" + kPlayContest.substr(1));
  rig.HangUp();
  EXPECT_THROW(AnswerChallenges(rig.context), terminal::EndCallRequest);
  ASSERT_EQ(rig.Challenges().size(), 1u);
  EXPECT_EQ(rig.Challenges()[0].status, 17);
  EXPECT_EQ(rig.Challenges()[0].challengeePoints, 5);
  EXPECT_EQ(rig.Bank("Anna Caller"), 1100.0);
  EXPECT_EQ(rig.Earnings("Bob Short"), -100.0);
}

struct UnsavedCase {
  const char* name;
  std::string keys;
  std::vector<std::string> hands;  // the challengee's, when he plays
};

// Gives GoogleTest a readable name for the case in its failure messages.
void PrintTo(const UnsavedCase& c, std::ostream* os) { *os << c.name; }

class UnsavedAnswerTest : public AnswerTest, public ::testing::WithParamInterface<UnsavedCase> {};

// A full disk: the record could be written in place, the banks could not be saved. Left so,
// the stake would be gone from the files for good.
TEST_P(UnsavedAnswerTest, PutsTheRecordAndTheBanksBackAsTheyWere) {
  rig.WriteChallenges({MakeRecord(1, 2, 100, 19, 10)});
  const std::string before = rig.dir.Read("kestchal.pok");
  // The table is saved up front so that there is a player file to compare with once the failing
  // write has been undone.
  rig.dir.Write("kestuser.dat", players::EncodePlayerFile(rig.table));
  const std::string players = rig.dir.Read("kestuser.dat");
  rig.LayOut(GetParam().hands);
  rig.Type(GetParam().keys);
  rig.Type("\r");  // the word that it could not be saved
  // Only writes to the player file fail, so the challenge record can still be written and has to
  // be put back afterwards.
  rig.files.FailPath(rig.dir / "kestuser.dat", ENOSPC, kestrine::testing::FaultyFileSystem::Touch::Writes);
  AnswerChallenges(rig.context);
  EXPECT_EQ(rig.TimesSent("Sorry, the challenge could not be saved."), 1u);
  EXPECT_EQ(rig.dir.Read("kestuser.dat"), players);
  EXPECT_EQ(rig.dir.Read("kestchal.pok"), before) << "the challenge waits again";
  EXPECT_EQ(rig.Bank("Anna Caller"), 1000.0);
  EXPECT_EQ(rig.Bank("Bob Short"), 700.0);
  EXPECT_EQ(rig.Earnings("Anna Caller"), 0.0);
  EXPECT_EQ(rig.Earnings("Bob Short"), 0.0);
  // The table in memory is restored along with the files, and the caller must still be its current
  // entry.
  EXPECT_TRUE(players::HasName(rig.table.Current(), players::testing::Key36("Anna Caller")));
  ASSERT_EQ(rig.logged.size(), 1u);
  EXPECT_EQ(rig.logged[0], "could not save the challenge step: " + (rig.dir / "kestuser.dat").string() +
                               ": write: No space left on device; what was written of it was put back");
}

INSTANTIATE_TEST_SUITE_P(
    Answers, UnsavedAnswerTest,
    ::testing::Values(UnsavedCase{"Refused", "n\r", {}},
                      UnsavedCase{"AcceptedAndWon", "y" + kPlayContest + "\r", {testing::kFourOfAKind}},
                      UnsavedCase{"AcceptedAndLost", "y" + kPlayContest + "\r", {}}),
    [](const ::testing::TestParamInfo<UnsavedCase>& param) { return std::string(param.param.name); });

// Bob's 1500 + 900 = 2400 passes Anna's 1000, so the sort puts him at index 1 and her at 2. An
// index kept from before the call would now point at Bob; currentIndex has to follow the caller.
TEST_F(AnswerTest, AContestEndsWithTheTableSortedAndTheCallerCurrent) {
  rig.WriteChallenges({MakeRecord(1, 2, 900, 9, 0)});
  rig.Named("Bob Short").bank = Real48::FromDouble(1500);
  rig.LayOut({});
  rig.Type("y" + kPlayContest + "\r");  // a tie: Bob gets his 900 back and passes Anna
  ASSERT_EQ(rig.table.currentIndex, 1);
  AnswerChallenges(rig.context);
  EXPECT_EQ(rig.table.currentIndex, 2);
  EXPECT_TRUE(players::HasName(rig.table.Current(), players::testing::Key36("Anna Caller")));
  EXPECT_TRUE(players::HasName(rig.table.At(1), players::testing::Key36("Bob Short")));
}

}  // namespace
}  // namespace kestrine::challenge
