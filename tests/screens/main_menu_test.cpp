// The main and challenge menus driven through whole calls: hot keys, the light bar and the
// actions they reach.
#include <gtest/gtest.h>

#include "tests/support/call_rig.h"

namespace kestrine::testing {
namespace {

struct MenuCase {
  const char* name;
  std::vector<std::string> keys;  // the caller's keys after sign-on, one piece per key wait
  const char* shown;              // what the caller is sent after sign-on
  bool sent = true;               // whether it is sent at all
};

void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.name; }

class MenuChoiceTest : public ::testing::TestWithParam<MenuCase> {};

TEST_P(MenuChoiceTest, ReachesItsAction) {
  CallRig rig;
  rig.SignOnNewCaller();
  for (const std::string& key : GetParam().keys) rig.Caller(key);
  rig.Caller("\x1b", 1000);  // nothing further happens; the call ends for inactivity
  rig.Run();
  std::size_t signedOn = rig.line.sent.find("\x1b[9;44H" + std::string(11, ' '));
  ASSERT_NE(signedOn, std::string::npos);
  std::string after = rig.line.sent.substr(signedOn);
  EXPECT_EQ(after.find(GetParam().shown) != std::string::npos, GetParam().sent) << GetParam().name;
}

const char kDealt[] = "\x1b[23;24H HAND: ";
const char kBetPrompt[] = "Enter amount to bet on each hand (1-";

INSTANTIATE_TEST_SUITE_P(
    Keys, MenuChoiceTest,
    ::testing::Values(
        MenuCase{"LowerCaseHotKeyDeals", {"d"}, kDealt}, MenuCase{"UpperCaseHotKeyDeals", {"D"}, kDealt},
        MenuCase{"EnterTakesDealHand", {"\r"}, kDealt},
        MenuCase{"ArrowUpThenEnterIsChangeBet", {"\x1b[A", "\r"}, kBetPrompt},
        MenuCase{"ArrowDownThenEnterIsRefresh", {"\x1b[B", "\r"}, "\x1b[7;35H\x1b[31;1;42m\x1b[36mR\x1b[31mefresh Screen\x1b[0m\x1b[2J"},
        MenuCase{"ArrowRightThenEnterIsTopWinners", {"\x1b[C", "\r"}, "\x1b[36m #"},
        MenuCase{"ArrowLeftThenEnterIsYourStats", {"\x1b[D", "\r"}, "# of Games Played"},
        MenuCase{"EscapeWithoutArrowMovesNothing", {"\x1b", "x", "y", "\r"}, kDealt},
        // A caller's k is no Left key: the bar would have gone from Deal Hand to Your Stats.
        MenuCase{"LettersHKMPAreNoArrows", {"k", "h", "m", "p"}, "\x1b[6;66H\x1b[31;1;42m", false},
        MenuCase{"ViewValuesShowsThePayTable", {"v"}, "Royal Flush........................"},
        MenuCase{"PlusOpensTheChallengeMenu", {"+"}, "CHALLENGE   "},
        MenuCase{"ChallengeMenuEnterIsResults", {"+", "\r"}, "NO MORE CHALLENGES FOUND"},
        MenuCase{"ChallengeMenuHIsHelp", {"+", "h"}, ">>>> Challenge Menu Help <<<<"},
        MenuCase{"ChallengeMenuQLeavesIt", {"+", "q"}, "MAIN MENU   "},
        MenuCase{"NearRanks", {"n"}, "\x1b[1;5;35m\x1b[35m  #1"}),
    [](const ::testing::TestParamInfo<MenuCase>& param) { return std::string(param.param.name); });

TEST(MainMenu, SysopCursorKeysMoveTheBarInALocalGame) {
  CallRig rig;
  rig.Sysop("john\r");
  rig.Sysop("y");
  rig.Sysop(" ");
  rig.Sysop("\r");
  rig.Sysop("\r");
  rig.Sysop("10\r");
  rig.SysopExtended(72);  // up: Deal Hand to Change Bet
  rig.Sysop("\r");
  rig.Sysop("20\r");
  rig.Sysop("q");
  rig.Sysop("y\r");
  rig.Run({"-L"});
  std::vector<players::PlayerRecord> saved = rig.SavedPlayers();
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].handsPlayed, 1);  // no hand was dealt
}

}  // namespace
}  // namespace kestrine::testing
