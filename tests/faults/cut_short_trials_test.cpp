// A call that ends in the middle of a play on the real door: the caller's side of the line
// closed (lost carrier), a hang-up signal, or a kill (kill -9) and the player's next call; at
// the hold step of a hand for money, or after 0, 2 or 4 of a contest's five hands, the
// challengee's or the challenger's. With HangUp = settles the play stands as it was left: the
// hand is paid as dealt, the contest counts the hands not played as nothing, and no money is
// made or lost but the house's on the hand. Without a settings file nothing of it counts, as
// the door always had it. The cards come from the clock, so what the files must hold is worked
// out from the log line, the points the caller was shown and the records. The suite runs a few
// of the cases, each end and each play at least once; the long program runs them all.
#include <algorithm>
#include <cctype>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "common/money_text.h"
#include "door/challenge/challenge_record.h"
#include "door/challenge/challenge_status.h"
#include "door/poker/hand_class.h"
#include "door/poker/pay_table.h"
#include "tests/challenge/challenge_files.h"
#include "tests/players/player_fixtures.h"
#include "tests/support/door_challenges.h"
#include "tests/support/door_hands.h"
#include "tests/support/door_line.h"
#include "tests/support/log_events.h"

namespace kestrine::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using challenge::ChallengeRecord;
using challenge::ChallengeStatus;

enum class End { LostCarrier, Sighup, Kill };
enum class Play { MoneyHand, Challengee, Challenger };

struct CutShortCase {
  End end;
  Play play;
  int hands;  // of the contest, played before the end
  bool settles;
};

std::string CaseName(const CutShortCase& c) {
  std::string name = c.end == End::LostCarrier ? "LostCarrier" : c.end == End::Sighup ? "Sighup" : "Kill";
  switch (c.play) {
    case Play::MoneyHand: name += "AtTheHoldStep"; break;
    case Play::Challengee: name += "ChallengeeAfter" + std::to_string(c.hands) + "Hands"; break;
    case Play::Challenger: name += "ChallengerAfter" + std::to_string(c.hands) + "Hands"; break;
  }
  return name + (c.settles ? "Settles" : "WithoutSettings");
}

void PrintTo(const CutShortCase& c, std::ostream* out) { *out << CaseName(c); }

std::vector<CutShortCase> Cases() {
#ifdef KESTRINE_LONG_TRIALS
  std::vector<CutShortCase> cases;
  for (End end : {End::LostCarrier, End::Sighup, End::Kill}) {
    for (bool settles : {true, false}) {
      cases.push_back({end, Play::MoneyHand, 0, settles});
      for (Play play : {Play::Challengee, Play::Challenger}) {
        for (int hands : {0, 2, 4}) cases.push_back({end, play, hands, settles});
      }
    }
  }
  return cases;
#else
  return {{End::LostCarrier, Play::MoneyHand, 0, true},   {End::Kill, Play::MoneyHand, 0, true},
          {End::Kill, Play::Challengee, 0, false},        {End::Kill, Play::Challengee, 2, true},
          {End::LostCarrier, Play::Challengee, 4, true},  {End::Sighup, Play::Challenger, 0, true},
          {End::LostCarrier, Play::Challenger, 2, false}, {End::Kill, Play::Challenger, 4, true},
          {End::Sighup, Play::MoneyHand, 0, false}};
#endif
}

constexpr double kBet = 10;
constexpr double kStake = 100;
constexpr int kAnnasPoints = 1;  // the challenge she left Bob: his first hand of a pair or better beats it

// Bob's challenge report with nothing waiting for him, and with Anna's challenge, once.
constexpr std::string_view kNothingWaits = R"(   Checking for any waiting challenges.....




 No Challenges have been found for you....

 Why not challenge other people ....)";
constexpr std::string_view kAnnasChallengeWaits = R"(   Checking for any waiting challenges.....




 FOUND -> Anna Short           has Challenged you for $         100.00

)";

std::vector<ChallengeRecord> Challenges(const BbsDirectory& bbs) {
  return challenge::testing::DecodeRecords(bbs.Read("KESTCHAL.POK"));
}

// The settings file as the case wants it, whatever the sample directory brought.
void ChooseHangUpRule(const BbsDirectory& bbs, bool settles) {
  for (std::string name : bbs.Names()) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower == "kestrine.ini") fs::remove(bbs.path() / name);
  }
  if (settles) bbs.Write("KESTRINE.INI", "HangUp = settles\n");
}

std::string AmountWords(double paid) {
  if (paid > 0) return "won " + TwoDecimalText(Real48::FromDouble(paid));
  if (paid < 0) return "lost " + TwoDecimalText(Real48::FromDouble(-paid));
  return "broke even";
}

class CutShortCall : public ::testing::TestWithParam<CutShortCase> {
 protected:
  // Anna Short (1) and Bob Short (2), 1000 each. For Bob's contest Anna has challenged him
  // for 100 with a point, her stake out of her bank; for Anna's there is no challenge yet.
  void SetUp() override {
    const CutShortCase& c = GetParam();
    const double annasBank = c.play == Play::Challengee ? 1000 - kStake : 1000;
    bbs.Write("KESTUSER.DAT", players::testing::FileBytes({players::testing::Stored("Anna Short", annasBank, 1),
                                                           players::testing::Stored("Bob Short", 1000, 2)}));
    std::string challenges;
    if (c.play == Play::Challengee) {
      challenges = challenge::testing::EncodedBytes(
          challenge::testing::MakeRecord(2, 1, kStake, challenge::OutcomeWaiting, kAnnasPoints));
    }
    bbs.Write("KESTCHAL.POK", challenges);
    ChooseHangUpRule(bbs, c.settles);
    money = MoneyOnDisk(bbs);
  }

  const char* FirstName() const { return GetParam().play == Play::Challenger ? "ANNA" : "BOB"; }

  // Up to the moment the call ends: the hold step of the hand, or of the contest's hand after
  // those to be played.
  ::testing::AssertionResult PlayUpToTheEnd(DoorLine& door) {
    const CutShortCase& c = GetParam();
    if (c.play == Play::Challengee) {
      if (auto seen = OnToTheChallengeQuestion(door); !seen) return seen;
      door.Send("y");
    } else {
      if (auto seen = SignOnToMainMenu(door, CallerKind::Known); !seen) return seen;
    }
    if (c.play == Play::MoneyHand) {
      HandsSeen seen;
      if (auto dealt = PlayMoneyHand(door, "", seen, HandEnd::AtHold); !dealt) return dealt;
      shownClass = ClassShown(door.screen());
      return ::testing::AssertionSuccess();
    }
    if (c.play == Play::Challenger) {
      if (auto chosen = ChooseChallengeItem(door, "c"); !chosen) return chosen;
      if (auto seen = door.ReadUntil("Enter Person's Name to Challenge (0->Quit)"); !seen) return seen;
      door.Send("bob short\r");
      if (auto seen = door.ReadUntil("Enter the Amount of Money to Bet."); !seen) return seen;
      door.Send("100\r");
    }
    if (auto played = PlayContestHands(door, c.hands, points); !played) return played;
    return door.ReadUntil(AtHoldStep, "the hold step of hand " + std::to_string(c.hands + 1));
  }

  // Bob's call after it all: his challenge report, rows 1 to 8 with their trailing blanks cut.
  std::string ChallengeReportForBob() {
    bbs.SetCaller("BOB", "SHORT");
    DoorLine door(bbs.path());
    if (auto passed = PassAnsiNoticeAndTitle(door); !passed) {
      ADD_FAILURE() << passed.message();
      return "";
    }
    door.Send("\r");
    EXPECT_TRUE(door.ReadUntil("Checking for any waiting challenges"));
    EXPECT_TRUE(door.ReadUntil("Press Enter to Continue"));
    std::string report;
    for (int row = 1; row <= 8; ++row) {
      std::string text = door.screen().Text(1, row, 80);
      text.erase(text.find_last_not_of(' ') + 1);
      report += (row > 1 ? "\n" : "") + text;
    }
    door.Send("\r");
    EXPECT_TRUE(door.ReadUntil(" -> "));
    door.Send("10\r");
    EXPECT_TRUE(door.ReadUntil(kMainMenuReady));
    EXPECT_TRUE(QuitFromMainMenu(door));
    return report;
  }

  // The lines of the log that settle the play cut short.
  std::vector<std::string> Settlements() const {
    std::vector<std::string> lines;
    for (const std::string& event : LogEventsIn(bbs.Read("kestrine.log"))) {
      if (event.find("settled as dealt") != std::string::npos || event.find(" of 5 hands played)") != std::string::npos) {
        lines.push_back(event);
      }
    }
    return lines;
  }

  std::string HowItEnded() const {
    switch (GetParam().end) {
      case End::LostCarrier: return "after lost carrier";
      case End::Sighup: return "after hang-up signal (SIGHUP)";
      case End::Kill: break;
    }
    return "left by a call that was killed";
  }

  void CheckTheHand(const std::vector<std::string>& settled) {
    const std::optional<players::PlayerRecord> bob = SavedPlayer(bbs, "Bob Short");
    ASSERT_TRUE(bob.has_value());
    if (!GetParam().settles) {
      EXPECT_EQ(settled, std::vector<std::string>{});
      EXPECT_EQ(bob->bank.Value(), 1000.0) << "the bet stays";
      EXPECT_EQ(MoneyOnDisk(bbs), money);
      // A call that saved at its end counts the hand dealt; a killed one saved nothing of it.
      EXPECT_EQ(bob->handsPlayed, GetParam().end == End::Kill ? 20 : 21);
      return;
    }
    ASSERT_EQ(settled.size(), 1u) << "settled once";
    EXPECT_EQ(bob->handsPlayed, 21);
    // The class the caller was shown, paid by the pay table.
    ASSERT_TRUE(shownClass.has_value()) << "the caller was shown no class of hand";
    const double paid = kBet * poker::MoneyMultiplier(*shownClass).Value();
    const std::string what = std::string(poker::HandClassName(*shownClass)) + ", " + AmountWords(paid);
    EXPECT_EQ(settled[0], GetParam().end == End::Kill
                              ? "Bob Short: hand left by a call that was killed settled as dealt: " + what
                              : "Bob Short: hand settled as dealt " + HowItEnded() + ": " + what);
    EXPECT_EQ(bob->bank.Value(), 1000 + paid);
    EXPECT_EQ(MoneyOnDisk(bbs) - money, paid) << "only the house's win or loss";
  }

  void CheckTheContest(const std::vector<std::string>& settled, const std::string& report) {
    const CutShortCase& c = GetParam();
    EXPECT_EQ(MoneyOnDisk(bbs), money) << "a contest moves no money in or out";
    const std::vector<ChallengeRecord> records = Challenges(bbs);
    const int scored = SumOfPoints(points);
    const std::string played = " (" + std::to_string(c.hands) + " of 5 hands played)";
    const double anna = SavedPlayer(bbs, "Anna Short")->bank.Value();
    const double bob = SavedPlayer(bbs, "Bob Short")->bank.Value();
    if (!c.settles) {
      EXPECT_EQ(settled, std::vector<std::string>{});
      EXPECT_EQ(bob, 1000.0);
      EXPECT_EQ(anna, c.play == Play::Challengee ? 900.0 : 1000.0) << "a stake not issued is back";
      EXPECT_EQ(records.size(), c.play == Play::Challengee ? 1u : 0u);
      EXPECT_EQ(report, c.play == Play::Challengee ? kAnnasChallengeWaits : kNothingWaits)
          << "an accepted challenge waits again; one being issued is not";
      return;
    }
    ASSERT_EQ(settled.size(), 1u) << "settled once";
    ASSERT_EQ(records.size(), 1u);
    const ChallengeRecord& record = records[0];
    EXPECT_EQ(record.challenger, 1);
    EXPECT_EQ(record.challengee, 2);
    EXPECT_EQ(record.stake.Value(), kStake);
    const ChallengeStatus status = ChallengeStatus::Decode(record.status);
    if (c.play == Play::Challenger) {
      EXPECT_TRUE(status.WaitsForChallengee());
      EXPECT_EQ(int{record.challengerPoints}, scored) << "the points of the hands played";
      EXPECT_EQ(anna, 1000 - kStake) << "the stake is out of her bank";
      EXPECT_EQ(bob, 1000.0);
      EXPECT_EQ(report, kAnnasChallengeWaits) << "issued once";
      const std::string issued = "Anna Short: challenged Bob Short for 100.00 with " + std::to_string(scored) + " points";
      EXPECT_EQ(settled[0], c.end == End::Kill ? issued + ", " + HowItEnded() + played
                                               : issued + " " + HowItEnded() + played);
      return;
    }
    EXPECT_FALSE(status.WaitsForChallengee());
    EXPECT_EQ(report, kNothingWaits) << "never offered again";
    EXPECT_EQ(int{record.challengeePoints}, scored) << "the points of the hands played";
    EXPECT_EQ(int{record.challengerPoints}, kAnnasPoints);
    const std::string of = "Bob Short: accepted the challenge of Anna Short for 100.00";
    std::string result;
    if (scored > kAnnasPoints) {
      result = "won";
      EXPECT_EQ(bob, 1000 + kStake);
      EXPECT_EQ(anna, 1000 - kStake);
    } else if (scored < kAnnasPoints) {
      result = "lost";
      EXPECT_EQ(bob, 1000 - kStake);
      EXPECT_EQ(anna, 1000 + kStake);
    } else {
      result = "a tie";
      EXPECT_EQ(bob, 1000.0);
      EXPECT_EQ(anna, 1000.0);
    }
    const std::string score = std::to_string(scored) + " points to " + std::to_string(kAnnasPoints);
    EXPECT_EQ(settled[0], c.end == End::Kill ? of + " with " + score + ", " + HowItEnded() + played
                                             : of + ": " + result + " (" + score + ") " + HowItEnded() + played);
  }

  BbsDirectory bbs;
  double money = 0;
  std::vector<int> points;  // of the contest's hands played
  std::optional<poker::HandClass> shownClass;  // what the class message told of the hand dealt
};

TEST_P(CutShortCall, StandsAsLeftOnlyWhenTheSysopSaysSoAndKeepsEveryCent) {
  const CutShortCase& c = GetParam();
  bbs.SetCaller(FirstName(), "SHORT");
  {
    DoorLine door(bbs.path());
    ASSERT_TRUE(PlayUpToTheEnd(door));
    switch (c.end) {
      case End::LostCarrier:
        door.HangUp();
        EXPECT_EQ(door.WaitForExit(5s), 0) << "BBS software kills a door 5 seconds after the hang-up";
        break;
      case End::Sighup:
        door.Signal(SIGHUP);
        EXPECT_EQ(door.WaitForExit(5s), 0) << "BBS software kills a door 5 seconds after the hang-up";
        break;
      case End::Kill:
        door.Kill();
        EXPECT_EQ(door.WaitForExit(), 128 + SIGKILL);
        break;
    }
  }
  if (c.end == End::Kill) {
    // The player calls again; whatever the kill left is settled before his welcome.
    DoorLine next(bbs.path());
    ASSERT_TRUE(SignOnToMainMenu(next, CallerKind::Known));
    ASSERT_TRUE(QuitFromMainMenu(next));
  }
  // Bob calls once more: a challenge settled is not offered again, and nothing is settled twice.
  const std::string report = ChallengeReportForBob();
  const std::vector<std::string> settled = Settlements();
  if (c.play == Play::MoneyHand) {
    EXPECT_EQ(report, kNothingWaits);
    CheckTheHand(settled);
  } else {
    CheckTheContest(settled, report);
  }
  if (c.settles) {
    // Noted while it was played, and cleared when it was settled: nothing waits for a call.
    const std::string plays = bbs.Read("KESTPLAY.DAT");
    EXPECT_FALSE(plays.empty());
    EXPECT_TRUE(std::all_of(plays.begin(), plays.end(), [](char b) { return b == 0; }));
  } else {
    EXPECT_FALSE(bbs.Exists("KESTPLAY.DAT")) << "nothing is noted without the setting";
  }
}

INSTANTIATE_TEST_SUITE_P(Ends, CutShortCall, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<CutShortCase>& c) { return CaseName(c.param); });

}  // namespace
}  // namespace kestrine::testing
