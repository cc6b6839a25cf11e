// The caller hangs up (the line drops) at every screen of a call. Each time the door ends
// within a few seconds with exit code 0; from the player lookup on it saves the player file,
// before it touches none; and no money is made or lost: a stake in play goes back to the
// caller, and a contest broken off leaves its challenge waiting.
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "door/challenge/challenge_record.h"
#include "door/players/player_record.h"
#include "tests/faults/call_steps.h"
#include "tests/faults/fault_files.h"
#include "tests/support/door_challenges.h"

namespace kestrine::testing {
namespace {

using namespace std::chrono_literals;

const Steps kToNotice = ToNotice();
const Steps kToColour = ToColourQuestion();
const Steps kToTitle = ToTitle();
const Steps kToWelcome = ToWelcome();
const Steps kToReport = ToChallengeReport(CallerKind::Known);
const Steps kToFirstBet = ToFirstBet(CallerKind::Known);
const Steps kToMainMenu = ToMainMenu(CallerKind::Known);
const Steps kToChallengeMenu = ToChallengeMenu(CallerKind::Known);
const Steps kToChallengeName =
    Then(kToChallengeMenu, {Key("c", "Enter Person's Name to Challenge (0->Quit)")});
const Steps kToStake = Then(kToChallengeName, {Key("anna short\r", "Enter the Amount of Money to Bet.")});
const Steps kToChallengersHands = Then(kToStake, {KeyToHoldStep("100\r")});
const Steps kToAnswer = Then(kToChallengeMenu, {Key("A", " Y)es N)o S)kip it for now  ->")});
const Steps kToChallengeesHands = Then(kToAnswer, {KeyToHoldStep("y")});
const Steps kToOutcome = Then(kToChallengeesHands, {FiveHands(), Key("", "Press Enter to Continue")});

enum class Saved {
  No,                    // before the player lookup: no file is touched
  Yes,                   // the player file is written, the caller in it once
};

struct HangUpCase {
  const char* name;
  const Steps* prefix;
  Steps more;  // after the prefix
  Saved saved;
  bool newCaller = false;
};

void PrintTo(const HangUpCase& c, std::ostream* out) { *out << c.name; }

class HangUpTest : public ::testing::TestWithParam<HangUpCase> {
 protected:
  void SetUp() override {
    // Anna has challenged the caller (her stake is out of her bank) on an earlier day.
    std::mt19937 random(7);
    std::vector<KnownCaller> callers = {{"Anna Short", 900}};
    if (!GetParam().newCaller) callers.push_back({std::string(kSampleCaller), 1000});
    bbs.Write("KESTUSER.DAT", ManyPlayers(0, callers, random));
    challenge::ChallengeRecord record;
    record.challenger = 1;
    record.challengee = 2;
    record.stake = Real48::FromDouble(100);
    record.status = challenge::OutcomeWaiting;
    const challenge::ChallengeRecordBytes bytes = challenge::EncodeChallengeRecord(record);
    bbs.Write("KESTCHAL.POK", std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  BbsDirectory bbs;
};

TEST_P(HangUpTest, TheDoorEndsSavesFromTheLookupOnAndKeepsEveryCent) {
  const std::string players = bbs.Read("KESTUSER.DAT");
  const std::string challenges = bbs.Read("KESTCHAL.POK");
  DateLongAgo(bbs.path() / "KESTUSER.DAT");
  const double money = MoneyOnDisk(bbs);
  DoorLine door(bbs.path());
  ASSERT_TRUE(Walk(door, Then(*GetParam().prefix, GetParam().more)));
  door.HangUp();
  EXPECT_EQ(door.WaitForExit(5s), 0) << "BBS software kills a door 5 seconds after the hang-up";

  EXPECT_NE(bbs.Read("kestrine.log").find("call ended: lost carrier"), std::string::npos) << bbs.Read("kestrine.log");
  // A new caller, saved from his sign-on on, brings the sample configuration's 500.
  const bool newCallerSaved = GetParam().newCaller && GetParam().saved == Saved::Yes;
  EXPECT_EQ(MoneyOnDisk(bbs), money + (newCallerSaved ? 500 : 0));
  std::vector<std::string> names = BbsDirectory::kNamesAfterACall;
  switch (GetParam().saved) {
    case Saved::No:
      EXPECT_FALSE(WrittenSince(bbs.path() / "KESTUSER.DAT")) << "the player file was written";
      EXPECT_EQ(bbs.Read("KESTUSER.DAT"), players);
      EXPECT_EQ(bbs.Read("KESTCHAL.POK"), challenges);
      // The call marks itself, and takes the lock, first at the lookup.
      std::erase(names, "kestcall.lck");
      std::erase(names, "kestuser.lck");
      break;
    case Saved::Yes:
      EXPECT_TRUE(WrittenSince(bbs.path() / "KESTUSER.DAT")) << "the player file was not saved";
      EXPECT_EQ(bbs.Read("KESTUSER.DAT").size(), players.size() + (newCallerSaved ? players::kPlayerRecordSize : 0));
      EXPECT_TRUE(SavedPlayer(bbs, std::string(kSampleCaller)));
      break;
  }
  EXPECT_EQ(bbs.Names(), names);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, HangUpTest,
    ::testing::Values(
        HangUpCase{"AnsiNotice", &kToNotice, {}, Saved::No}, HangUpCase{"ColourQuestion", &kToColour, {}, Saved::No},
        HangUpCase{"Title", &kToTitle, {}, Saved::No}, HangUpCase{"Welcome", &kToWelcome, {}, Saved::Yes},
        // A new caller's record is saved before his welcome: his number is his at once.
        HangUpCase{"NewCallersWelcome", &kToWelcome, {}, Saved::Yes, true},
        HangUpCase{"NewCallersIntroduction",
                   &kToWelcome,
                   {Key("\r", "WELCOME to The Kestrine Poker"), Key("", "Press Enter to Continue")},
                   Saved::Yes,
                   true},
        HangUpCase{"ChallengeReport", &kToReport, {}, Saved::Yes},
        HangUpCase{"FirstBet", &kToFirstBet, {}, Saved::Yes}, HangUpCase{"MainMenu", &kToMainMenu, {}, Saved::Yes},
        HangUpCase{"ChangeBet", &kToMainMenu, {Key("C", "Enter amount to bet on each hand (1-")}, Saved::Yes},
        HangUpCase{"HoldStepOfAHand", &kToMainMenu, {KeyToHoldStep("D")}, Saved::Yes},
        HangUpCase{"PayTable", &kToMainMenu, {Key("V", "Press Enter to Continue")}, Saved::Yes},
        HangUpCase{"TopWinners", &kToMainMenu, {Key("T", "Press Enter to Continue")}, Saved::Yes},
        HangUpCase{"NearRanks", &kToMainMenu, {Key("N", "Press Enter to Continue")}, Saved::Yes},
        HangUpCase{"YourStats", &kToMainMenu, {Key("Y", "Press Enter to Continue")}, Saved::Yes},
        HangUpCase{"QuitQuestion", &kToMainMenu, {Key("Q", "Are you sure (Y,N)?")}, Saved::Yes},
        HangUpCase{"ChallengeMenu", &kToChallengeMenu, {}, Saved::Yes},
        HangUpCase{"ListOfUsers", &kToChallengeMenu, {Key("L", "Press <ENTER> to Continue <Q> Quit")}, Saved::Yes},
        HangUpCase{"UserStatsName", &kToChallengeMenu, {Key("G", "Enter Person's Name to View Stats")}, Saved::Yes},
        HangUpCase{"SearchText", &kToChallengeMenu, {Key("S", "Please Enter TEXT to Search for")}, Saved::Yes},
        HangUpCase{"Help", &kToChallengeMenu, {Key("H", "Press Enter to Continue")}, Saved::Yes},
        HangUpCase{"Information", &kToChallengeMenu, {Key("I", "Press Enter to Continue")}, Saved::Yes},
        HangUpCase{"ResultsList", &kToChallengeMenu, {Key("R", "Press <ENTER> to Continue <Q> Quit")}, Saved::Yes},
        HangUpCase{"ChallengeName", &kToChallengeName, {}, Saved::Yes},
        HangUpCase{"Stake", &kToStake, {}, Saved::Yes},
        HangUpCase{"ChallengersFirstHand", &kToChallengersHands, {}, Saved::Yes},
        HangUpCase{"ChallengersPoints", &kToChallengersHands, {FiveHands()}, Saved::Yes},
        HangUpCase{"AnswerQuestion", &kToAnswer, {}, Saved::Yes},
        HangUpCase{"ChallengeesFirstHand", &kToChallengeesHands, {}, Saved::Yes},
        HangUpCase{"ChallengeesOutcome", &kToOutcome, {}, Saved::Yes},
        HangUpCase{"ClosingLineOfTheAnswers", &kToOutcome,
                   {Key("\r", "NO MORE CHALLENGES FOUND"), Key("", "Press Enter to Continue")}, Saved::Yes}),
    [](const ::testing::TestParamInfo<HangUpCase>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace kestrine::testing
