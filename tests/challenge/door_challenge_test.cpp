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
#include "door/screens/hold_step.h"
#include "tests/support/door_line.h"

namespace kestrine::challenge {
namespace {

using kestrine::testing::BbsDirectory;
using kestrine::testing::CallerKind;
using kestrine::testing::CallerScreen;
using kestrine::testing::DoorLine;

constexpr double kStartingMoney = 500;  // the sample configuration's
constexpr double kStake = 100;
const std::string kMainMenuReady = "\x1b[31;1;42m\x1b[36mD";       // light bar on Deal Hand
const std::string kChallengeMenuReady = "\x1b[31;1;42m\x1b[36mR";  // on Results of Chall

// The first hold cursor of a hand: the hold step waits for keys.
bool AtHoldStep(const CallerScreen& screen) {
  return screen.Text(6, screens::kHoldMarkerRow, 6) == " Hold " && screen.Text(42, 9, 7) == "<SPACE>";
}

// Plays the five hands holding every card; the points each hand was announced with.
::testing::AssertionResult PlayFiveHands(DoorLine& door, std::vector<int>& points) {
  for (int hand = 1; hand <= 5; ++hand) {
    if (auto seen = door.ReadUntil(AtHoldStep, "the hold step of hand " + std::to_string(hand)); !seen) return seen;
    door.Send("\r");
    auto announced = [](const CallerScreen& screen) {
      return screen.Text(27, 12, 12) == "--- YOU WON " && screen.Text(45, 9, 23) == "Press Enter to Continue";
    };
    if (auto seen = door.ReadUntil(announced, "the points of hand " + std::to_string(hand)); !seen) return seen;
    points.push_back(std::stoi(door.screen().Text(39, 12, 4)));
    door.Send("\r");
    if (auto seen = door.ReadUntil(std::string(26, ' ')); !seen) return seen;  // the prompt wiped
  }
  return ::testing::AssertionSuccess();
}

// From the main menu into the challenge menu, then the item's hot key.
::testing::AssertionResult ChooseChallengeItem(DoorLine& door, std::string_view hotKey) {
  door.Send("+");
  if (auto seen = door.ReadUntil(kChallengeMenuReady); !seen) return seen;
  door.Send(hotKey);
  return ::testing::AssertionSuccess();
}

// Back from the challenge menu to the main menu, and the call ended there.
::testing::AssertionResult LeaveChallengeMenuAndQuit(DoorLine& door) {
  if (auto seen = door.ReadUntil(kChallengeMenuReady); !seen) return seen;
  door.Send("Q");
  if (auto seen = door.ReadUntil(kMainMenuReady); !seen) return seen;
  return QuitFromMainMenu(door);
}

// The closing line of a list of challenges and its prompt, answered.
::testing::AssertionResult PassClosingLine(DoorLine& door) {
  if (auto seen = door.ReadUntil("NO MORE CHALLENGES FOUND"); !seen) return seen;
  if (auto seen = door.ReadUntil("Press Enter to Continue"); !seen) return seen;
  door.Send("\r");
  return ::testing::AssertionSuccess();
}

int Sum(const std::vector<int>& points) {
  int total = 0;
  for (int p : points) total += p;
  return total > 255 ? 255 : total;
}

// From the main menu: challenges Bob Short for the stake and plays the five hands; done once
// the points are announced and their prompt answered.
::testing::AssertionResult ChallengeBob(DoorLine& door, std::vector<int>& points) {
  if (auto chosen = ChooseChallengeItem(door, "c"); !chosen) return chosen;
  if (auto seen = door.ReadUntil("Enter Person's Name to Challenge (0->Quit)"); !seen) return seen;
  door.Send("bob SHORT\r");
  if (auto seen = door.ReadUntil("Enter the Amount of Money to Bet."); !seen) return seen;
  door.Send("100\r");
  if (auto played = PlayFiveHands(door, points); !played) return played;
  if (auto seen = door.ReadUntil(" YOU RECIEVED " + std::to_string(Sum(points)) + " POINTS "); !seen) return seen;
  door.Send("\r");
  return ::testing::AssertionSuccess();
}

// A known caller with a challenge waiting for him signs on and chooses to answer it; done at
// the question.
::testing::AssertionResult OnToTheChallengeQuestion(DoorLine& door) {
  if (auto seen = PassAnsiNoticeAndTitle(door); !seen) return seen;
  door.Send("\r");
  if (auto seen = door.ReadUntil("has Challenged you for"); !seen) return seen;
  if (auto seen = door.ReadUntil("Press Enter to Continue"); !seen) return seen;
  door.Send("\r");
  if (auto seen = door.ReadUntil(" -> "); !seen) return seen;
  door.Send("10\r");
  if (auto seen = door.ReadUntil(kMainMenuReady); !seen) return seen;
  if (auto chosen = ChooseChallengeItem(door, "A"); !chosen) return chosen;
  if (auto seen = door.ReadUntil("DO YOU WISH TO ACCEPT THIS CHALLENGE?"); !seen) return seen;
  return door.ReadUntil(" Y)es N)o S)kip it for now  ->");
}

std::optional<players::PlayerRecord> Saved(const BbsDirectory& bbs, std::string_view name) {
  const std::string bytes = bbs.Read("KESTUSER.DAT");
  for (std::size_t at = 0; at + players::kPlayerRecordSize <= bytes.size(); at += players::kPlayerRecordSize) {
    players::PlayerRecord record = players::DecodePlayerRecord(reinterpret_cast<const uint8_t*>(bytes.data() + at));
    if (record.name.Text().starts_with(name)) return record;
  }
  return std::nullopt;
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
  ASSERT_EQ(Saved(bbs, "Anna")->bank.Value(), kStartingMoney - kStake) << "the stake left at once";

  std::vector<int> bobPoints;
  {
    bbs.SetCaller("BOB", "SHORT");
    DoorLine door(bbs.path());
    ASSERT_TRUE(OnToTheChallengeQuestion(door));
    EXPECT_EQ(door.screen().Text(51, 4, 4), "Anna") << "the challenger";
    door.Send("y");
    ASSERT_TRUE(PlayFiveHands(door, bobPoints));
    ASSERT_TRUE(door.ReadUntil(" HAD " + std::to_string(Sum(annaPoints)) + " POINTS"));
    ASSERT_TRUE(door.ReadUntil("Press Enter to Continue"));
    door.Send("\r");
    ASSERT_TRUE(PassClosingLine(door));
    ASSERT_TRUE(LeaveChallengeMenuAndQuit(door));
  }

  const int anna = Sum(annaPoints), bob = Sum(bobPoints);
  SCOPED_TRACE("Anna scored " + std::to_string(anna) + ", Bob " + std::to_string(bob));
  const std::string file = bbs.Read("KESTCHAL.POK");
  ASSERT_EQ(file.size(), kChallengeRecordSize) << "a played challenge stays until the challenger has seen it";
  const ChallengeRecord record = DecodeChallengeRecord(reinterpret_cast<const uint8_t*>(file.data()));
  EXPECT_EQ(record.challenger, Saved(bbs, "Anna")->number);
  EXPECT_EQ(record.challengee, Saved(bbs, "Bob")->number);
  EXPECT_EQ(record.stake.Value(), kStake);
  EXPECT_EQ(record.challengerPoints, anna);
  EXPECT_EQ(record.challengeePoints, bob);

  // What each side ends with: the challengee wins, loses or ties the stake.
  const double bobGain = bob > anna ? kStake : bob < anna ? -kStake : 0;
  EXPECT_EQ(record.status, bob > anna ? 17 : bob < anna ? 16 : 15);
  EXPECT_EQ(Saved(bbs, "Bob")->bank.Value(), kStartingMoney + bobGain);
  EXPECT_EQ(Saved(bbs, "Bob")->challengeEarnings.Value(), bobGain);
  EXPECT_EQ(Saved(bbs, "Anna")->bank.Value(), kStartingMoney - bobGain);
  EXPECT_EQ(Saved(bbs, "Anna")->challengeEarnings.Value(), -bobGain);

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
  EXPECT_EQ(Saved(bbs, "Anna")->bank.Value(), kStartingMoney - bobGain) << "looking moves no money";
}

// The money on disk: every bank plus the stakes the waiting challenges hold.
double MoneyOnDisk(const BbsDirectory& bbs) {
  double money = 0;
  const std::string players = bbs.Read("KESTUSER.DAT");
  for (std::size_t at = 0; at + players::kPlayerRecordSize <= players.size(); at += players::kPlayerRecordSize) {
    money += players::DecodePlayerRecord(reinterpret_cast<const uint8_t*>(players.data() + at)).bank.Value();
  }
  const std::string challenges = bbs.Read("KESTCHAL.POK");
  for (std::size_t at = 0; at + kChallengeRecordSize <= challenges.size(); at += kChallengeRecordSize) {
    const ChallengeRecord record = DecodeChallengeRecord(reinterpret_cast<const uint8_t*>(challenges.data() + at));
    if (ChallengeStatus::Decode(record.status).Outcome() == ChallengeOutcome::Waiting) money += record.stake.Value();
  }
  return money;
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
  EXPECT_EQ(Saved(bbs, "Anna")->bank.Value(), kStartingMoney - kStake) << "and its stake left the bank";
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
