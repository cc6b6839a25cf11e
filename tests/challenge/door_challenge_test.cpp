// A challenge across two calls of the real door on a real pseudo-terminal line: one caller
// challenges another and plays his five hands, the other accepts in his next call and plays
// his; afterwards both banks, both challenge earnings and the challenge file agree with the
// points the two callers read off their screens; the challenger's look at the outcome
// finishes it, and the end of his call drops it from the file.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <signal.h>

#include "door/challenge/challenge_record.h"
#include "door/challenge/challenge_status.h"
#include "door/players/player_record.h"
#include "tests/support/door_challenges.h"

namespace kestrine::challenge {
namespace {

using kestrine::testing::BbsDirectory;
using kestrine::testing::CallerKind;
using kestrine::testing::ChooseChallengeItem;
using kestrine::testing::DoorLine;
using kestrine::testing::kChallengeMenuReady;
using kestrine::testing::LeaveChallengeMenuAndQuit;
using kestrine::testing::MoneyOnDisk;
using kestrine::testing::OnToTheChallengeQuestion;
using kestrine::testing::PassAnsiNoticeAndTitle;
using kestrine::testing::PassClosingLine;
using kestrine::testing::PlayFiveHands;
using kestrine::testing::SavedPlayer;
using kestrine::testing::SumOfPoints;

constexpr double kStartingMoney = 500;  // the sample configuration's
constexpr double kStake = 100;

// From the main menu: challenges Bob Short for the stake and plays the five hands; done once
// the points are announced and their prompt answered.
::testing::AssertionResult ChallengeBob(DoorLine& door, std::vector<int>& points) {
  if (auto played = kestrine::testing::IssueChallenge(door, "bob SHORT", "100", points); !played) return played;
  door.Send("\r");
  return ::testing::AssertionSuccess();
}

TEST(DoorChallenge, ChallengedInOneCallAcceptedInTheNextAndTheStakeSettled) {
  BbsDirectory bbs;
  {
    // Bob's first call puts him in the player file.
    bbs.SetCaller("BOB", "SHORT");
    DoorLine door(bbs.path());
    ASSERT_TRUE(SignOnToMainMenu(door, CallerKind::New));
    ASSERT_TRUE(QuitFromMainMenu(door));
  }

  std::vector<int> annaPoints;
  {
    bbs.SetCaller("ANNA", "CALLER");
    DoorLine door(bbs.path());
    ASSERT_TRUE(SignOnToMainMenu(door, CallerKind::New));
    ASSERT_TRUE(ChallengeBob(door, annaPoints));
    ASSERT_TRUE(LeaveChallengeMenuAndQuit(door));
  }
  ASSERT_EQ(SavedPlayer(bbs, "Anna")->bank.Value(), kStartingMoney - kStake) << "the stake left at once";

  std::vector<int> bobPoints;
  {
    bbs.SetCaller("BOB", "SHORT");
    DoorLine door(bbs.path());
    ASSERT_TRUE(OnToTheChallengeQuestion(door));
    EXPECT_EQ(door.screen().Text(51, 4, 4), "Anna") << "the challenger";
    door.Send("y");
    ASSERT_TRUE(PlayFiveHands(door, bobPoints));
    ASSERT_TRUE(door.ReadUntil(" HAD " + std::to_string(SumOfPoints(annaPoints)) + " POINTS"));
    ASSERT_TRUE(door.ReadUntil("Press Enter to Continue"));
    door.Send("\r");
    ASSERT_TRUE(PassClosingLine(door));
    ASSERT_TRUE(LeaveChallengeMenuAndQuit(door));
  }

  const int anna = SumOfPoints(annaPoints), bob = SumOfPoints(bobPoints);
  SCOPED_TRACE("Anna scored " + std::to_string(anna) + ", Bob " + std::to_string(bob));
  const std::string file = bbs.Read("KESTCHAL.POK");
  ASSERT_EQ(file.size(), kChallengeRecordSize) << "a played challenge stays until the challenger has seen it";
  const ChallengeRecord record = DecodeChallengeRecord(reinterpret_cast<const uint8_t*>(file.data()));
  EXPECT_EQ(record.challenger, SavedPlayer(bbs, "Anna")->number);
  EXPECT_EQ(record.challengee, SavedPlayer(bbs, "Bob")->number);
  EXPECT_EQ(record.stake.Value(), kStake);
  EXPECT_EQ(record.challengerPoints, anna);
  EXPECT_EQ(record.challengeePoints, bob);

  // What each side ends with: the challengee wins, loses or ties the stake.
  const double bobGain = bob > anna ? kStake : bob < anna ? -kStake : 0;
  EXPECT_EQ(record.status, bob > anna ? 17 : bob < anna ? 16 : 15);
  EXPECT_EQ(SavedPlayer(bbs, "Bob")->bank.Value(), kStartingMoney + bobGain);
  EXPECT_EQ(SavedPlayer(bbs, "Bob")->challengeEarnings.Value(), bobGain);
  EXPECT_EQ(SavedPlayer(bbs, "Anna")->bank.Value(), kStartingMoney - bobGain);
  EXPECT_EQ(SavedPlayer(bbs, "Anna")->challengeEarnings.Value(), -bobGain);

  {
    // Anna looks at her results; the end of that call drops the challenge she has now seen.
    bbs.SetCaller("ANNA", "CALLER");
    DoorLine door(bbs.path());
    ASSERT_TRUE(SignOnToMainMenu(door, CallerKind::Known));
    ASSERT_TRUE(ChooseChallengeItem(door, "r"));
    const char* seen = bob > anna ? "   OPPONENT WON --YOU LOST!!!     "
                       : bob < anna ? "$$$  YOU WON THE BATTLE  $$$     "
                                    : "oooohh IT WAS A TIE, NOBODY WINS ";
    ASSERT_TRUE(door.ReadUntil(seen));
    ASSERT_TRUE(door.ReadUntil("Press <ENTER> to Continue <Q> Quit"));
    door.Send("\r");
    ASSERT_TRUE(PassClosingLine(door));
    ASSERT_TRUE(LeaveChallengeMenuAndQuit(door));
  }
  EXPECT_EQ(bbs.Read("KESTCHAL.POK"), "");
  EXPECT_EQ(SavedPlayer(bbs, "Anna")->bank.Value(), kStartingMoney - bobGain) << "looking moves no money";
}

::testing::AssertionResult KilledAndGone(DoorLine& door) {
  door.Signal(SIGKILL);
  std::optional<int> code = door.WaitForExit();
  if (code == 128 + SIGKILL) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the door did not die of the kill";
}

struct Answer {
  const char* name;
  const char* key;
};

void PrintTo(const Answer& answer, std::ostream* out) { *out << answer.name; }

class KilledAfterAChallengeTest : public ::testing::TestWithParam<Answer> {};

// A crash (kill -9) right after a challenge is issued and right after it is answered: no
// end-of-call save runs, and the files on disk still hold exactly the money there was.
TEST_P(KilledAfterAChallengeTest, LeavesTheMoneyThatWasThere) {
  BbsDirectory bbs;
  for (const char* first : {"BOB", "ANNA"}) {
    bbs.SetCaller(first, "SHORT");
    DoorLine door(bbs.path());
    ASSERT_TRUE(SignOnToMainMenu(door, CallerKind::New));
    ASSERT_TRUE(QuitFromMainMenu(door));
  }
  ASSERT_EQ(MoneyOnDisk(bbs), 2 * kStartingMoney);

  {
    bbs.SetCaller("ANNA", "SHORT");
    DoorLine door(bbs.path());
    ASSERT_TRUE(SignOnToMainMenu(door, CallerKind::Known));
    std::vector<int> points;
    ASSERT_TRUE(ChallengeBob(door, points));
    ASSERT_TRUE(door.ReadUntil(kChallengeMenuReady));
    ASSERT_TRUE(KilledAndGone(door));
  }
  ASSERT_EQ(bbs.Read("KESTCHAL.POK").size(), kChallengeRecordSize) << "the challenge was issued";
  EXPECT_EQ(SavedPlayer(bbs, "Anna")->bank.Value(), kStartingMoney - kStake) << "and its stake left the bank";
  EXPECT_EQ(MoneyOnDisk(bbs), 2 * kStartingMoney) << "after issuing";

  {
    bbs.SetCaller("BOB", "SHORT");
    DoorLine door(bbs.path());
    ASSERT_TRUE(OnToTheChallengeQuestion(door));
    door.Send(GetParam().key);
    if (GetParam().key == std::string("y")) {
      std::vector<int> points;
      ASSERT_TRUE(PlayFiveHands(door, points));
      ASSERT_TRUE(door.ReadUntil(" POINTS"));
      ASSERT_TRUE(door.ReadUntil("Press Enter to Continue"));
      door.Send("\r");
    }
    ASSERT_TRUE(door.ReadUntil("NO MORE CHALLENGES FOUND"));
    ASSERT_TRUE(KilledAndGone(door));
  }
  const std::string file = bbs.Read("KESTCHAL.POK");
  ASSERT_EQ(file.size(), kChallengeRecordSize);
  const ChallengeRecord answered = DecodeChallengeRecord(reinterpret_cast<const uint8_t*>(file.data()));
  EXPECT_NE(ChallengeStatus::Decode(answered.status).Outcome(), ChallengeOutcome::Waiting)
      << "the challenge was answered";
  EXPECT_EQ(MoneyOnDisk(bbs), 2 * kStartingMoney) << "after answering";
}

INSTANTIATE_TEST_SUITE_P(Answers, KilledAfterAChallengeTest,
                         ::testing::Values(Answer{"Accepted", "y"}, Answer{"Refused", "n"}),
                         [](const ::testing::TestParamInfo<Answer>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace kestrine::challenge
