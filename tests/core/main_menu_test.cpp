// The main and challenge menus driven through whole calls: hot keys, the light bar and the
// actions they reach.
#include <gtest/gtest.h>

#include "tests/challenge/challenge_files.h"
#include "tests/players/player_fixtures.h"
#include "tests/screens/main_screen_rows.h"
#include "tests/support/call_rig.h"

namespace kestrine::testing {
namespace {

struct MenuCase {
  const char* name;
  std::vector<std::string> keys;  // the caller's keys after sign-on, one piece per key wait
  const char* shown;              // what the caller is sent after sign-on
};

void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.name; }

class MenuChoiceTest : public ::testing::TestWithParam<MenuCase> {};

TEST_P(MenuChoiceTest, ReachesItsAction) {
  CallRig rig;
  rig.SignOnNewCaller();
  for (const std::string& key : GetParam().keys) rig.Caller(key);
  rig.Caller("\x1b", 1000);  // nothing further happens; the call ends for inactivity
  rig.Run();
  std::size_t signedOn = rig.Sent().find("\x1b[9;44H" + std::string(11, ' '));
  ASSERT_NE(signedOn, std::string::npos);
  std::string after = rig.Sent().substr(signedOn);
  EXPECT_NE(after.find(GetParam().shown), std::string::npos);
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
        MenuCase{"EscapeWithoutArrowMovesNothing", {"\x1b", "x", "y", "\r"}, kDealt},
        MenuCase{"ChallengeMenuHIsHelp", {"+", "h"}, ">>>> Challenge Menu Help <<<<"}),
    [](const ::testing::TestParamInfo<MenuCase>& param) { return std::string(param.param.name); });

// The screens the menus lead to, each compared whole with its golden screen at the next key
// wait after the keys, and the colours that tell the caller where he is.
struct ColourRun {
  int column, row, count;
  const char* attribute;  // of every one of the count cells
};

struct ScreenCase {
  const char* name;
  std::vector<std::string> keys;  // the caller's keys after sign-on, one piece per key wait
  const char* rows;               // rows 1 to 12; the card table below is the same on all
  std::vector<ColourRun> colours;
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

using players::testing::Stored;

// Fourteen players and John Smith, eighth by bank, who once challenged Bob Short for 100
// and has won: Bob has answered, and John has not seen the result yet.
BbsFiles FifteenPlayers() {
  const std::pair<const char*, double> others[] = {
      {"Ann Lee", 2000},  {"Bob Short", 1750}, {"Cleo Marsh", 1500}, {"Dave Hill", 1200}, {"Eve Stone", 1000},
      {"Fred Oak", 800},  {"Gail Brook", 600}, {"Hank Moor", 450},   {"Iris Dale", 400},  {"Jack Fenn", 300},
      {"Kate Wold", 250}, {"Liam Reed", 100},  {"Mona Vale", 50},    {"Ned Ash", 10}};
  BbsFiles files;
  int16_t number = 1;
  for (const auto& [name, bank] : others) files.players += RecordBytes(Stored(name, bank, number++));
  files.players += RecordBytes(Stored("John Smith", 500, number));
  files.challenges = challenge::testing::EncodedBytes(challenge::testing::MakeRecord(2, number, 100, 16, 30, 12));
  return files;
}

// The main screen after sign-on: the caller eighth of fifteen, the light bar on Deal Hand.
constexpr const char kMainScreen[] = R"( ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀
 █     The Kestrine Poker  ▄ ██                    MAIN MENU   ▄               █
 █    ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀ ██                  ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀               █
 █────────┤ Status ├─────────██                                                █
 █ Name :John Smith          ██   Change Bet       View Values   +Challenge    █
 █ Ranking :# 8    of  15    ██   Deal Hand        Top Winners   Your Stats    █
 █ Bank    :$        500.00  ██   Refresh Screen   Near Ranks    Quit Poker    █
 █ Current Bet :$     10.00  ██                                                █
 █───────────────────────────██                                                █
 █    Time Left  :  30 Min.  ██  Use Arrow Keys to Move - <Enter> to Select    █
 ▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░)";

// View Values: the pay table over the menu panel, the Enter prompt on the card table's edge.
constexpr const char kPayTableScreen[] = R"( ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀
 █     The Kestrine Poker  ▄ ██  Royal Flush........................100:1      █
 █    ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀ ██  Straight Flush......................50:1  O   █
 █────────┤ Status ├─────────██  Four of a Kind......................25:1      █
 █ Name :John Smith          ██  Full House..........................20:1  D   █
 █ Ranking :# 8    of  15    ██  Flush...............................15:1      █
 █ Bank    :$        500.00  ██  Straight............................10:1  D   █
 █ Current Bet :$     10.00  ██  Three of a Kind......................8:1      █
 █───────────────────────────██  Two Pairs............................5:1  S   █
 █    Time Left  :  30 Min.  ██  One Pair.(Jacks or Greater)..........1:1      █
 ▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄
░░░░░░░░░░░░░░░░░░░░░░░░░░Press Enter to Continue░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░)";

// The first nine of the fifteen by bank.
constexpr const char kTopWinnersScreen[] = R"( ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀
 █     The Kestrine Poker  ▄ ██ #1 Ann Lee                     $ 2000          █
 █    ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀ ██ #2 Bob Short                   $ 1750          █
 █────────┤ Status ├─────────██ #3 Cleo Marsh                  $ 1500          █
 █ Name :John Smith          ██ #4 Dave Hill                   $ 1200          █
 █ Ranking :# 8    of  15    ██ #5 Eve Stone                   $ 1000          █
 █ Bank    :$        500.00  ██ #6 Fred Oak                    $ 800           █
 █ Current Bet :$     10.00  ██ #7 Gail Brook                  $ 600           █
 █───────────────────────────██ #8 John Smith                  $ 500           █
 █    Time Left  :  30 Min.  ██ #9 Hank Moor                   $ 450           █
 ▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄
░░░░░░░░░░░░░░░░░░░░░░░░░░Press Enter to Continue░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░)";

// Four places either side of the caller's.
constexpr const char kNearRanksScreen[] = R"( ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀
 █     The Kestrine Poker  ▄ ██  #4 Dave Hill                   $ 1200         █
 █    ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀ ██  #5 Eve Stone                   $ 1000         █
 █────────┤ Status ├─────────██  #6 Fred Oak                    $ 800          █
 █ Name :John Smith          ██  #7 Gail Brook                  $ 600          █
 █ Ranking :# 8    of  15    ██  #8 John Smith                  $ 500          █
 █ Bank    :$        500.00  ██  #9 Hank Moor                   $ 450          █
 █ Current Bet :$     10.00  ██ #10 Iris Dale                   $ 400          █
 █───────────────────────────██ #11 Jack Fenn                   $ 300          █
 █    Time Left  :  30 Min.  ██ #12 Kate Wold                   $ 250          █
 ▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄
░░░░░░░░░░░░░░░░░░░░░░░░░░Press Enter to Continue░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░)";

// The caller's statistics: one more game than the file had.
constexpr const char kYourStatsScreen[] = R"( ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀
 █     The Kestrine Poker  ▄ ██  # of Games Played    # of Hands Played        █
 █    ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀ ██    ->4                  ->20                   █
 █────────┤ Status ├─────────██  # of Hands WON       Challenge Earnings       █
 █ Name :John Smith          ██    ->8                  ->0.00                 █
 █ Ranking :# 8    of  15    ██  Winning Average      Avg. Win per hand        █
 █ Bank    :$        500.00  ██    ->0.400              ->$           0.00     █
 █ Current Bet :$     10.00  ██  Winning Avg. Rank    Largest WIN  $0.00       █
 █───────────────────────────██    ->8                Largest LOSS $0.00       █
 █    Time Left  :  30 Min.  ██       User Ranking:    8  out of 15            █
 ▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄
░░░░░░░░░░░░░░░░░░░░░░░░░░Press Enter to Continue░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░)";

// The challenge menu in the panel, the light bar on Results of Chall.
constexpr const char kChallengeMenuScreen[] = R"( ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀
 █     The Kestrine Poker  ▄ ██                    CHALLENGE   ▄               █
 █    ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀ ██                  ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀               █
 █────────┤ Status ├─────────██                                                █
 █ Name :John Smith          ██   List Users       Search Name   Help          █
 █ Ranking :# 8    of  15    ██   Results of Chall Chall User    Information   █
 █ Bank    :$        500.00  ██   Get User Stats   Accept Chall  Quit Chall    █
 █ Current Bet :$     10.00  ██                                                █
 █───────────────────────────██                                                █
 █    Time Left  :  30 Min.  ██  Use Arrow Keys to Move - <Enter> to Select    █
 ▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░)";

// The caller's challenge to Bob Short, answered and won, waiting for Enter or Q.
constexpr const char kResultsScreen[] = R"( ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀
 █     The Kestrine Poker  ▄ ██  ╔═══════════════Results:══════════════════╗   █
 █    ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀ ██  ║   Challenger -> John Smith              ║   █
 █────────┤ Status ├─────────██  ║   Challengee -> Bob Short               ║   █
 █ Name :John Smith          ██  ║   Amount     ->$         100.00         ║   █
 █ Ranking :# 8    of  15    ██  ╠════════════════════╦════════════════════╣   █
 █ Bank    :$        500.00  ██  ║  --  YOU -- Rec'd  ║  -Opponent- Rec'd  ║   █
 █ Current Bet :$     10.00  ██  ║     30 Points      ║     12 Points      ║   █
 █───────────────────────────██  ╚════════════════════╩════════════════════╝   █
 █    Time Left  :  30 Min.  ██  jSTATUS:  $$$  YOU WON THE BATTLE  $$$        █
 ▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄
░░░░░░░░░░░░░░░░░░░░░░░░░░Press <ENTER> to Continue <Q> Quit░░░░░░░░░░░░░░░░░░░░)";

// The light bar on Deal Hand, its hot key bright cyan; Your Stats plain.
const std::vector<ColourRun> kMainColours = {{35, 6, 1, "2b"}, {36, 6, 8, "2c"}, {66, 6, 1, "0b"}, {67, 6, 9, "0c"}};

class ScreenTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenTest, ShowsTheGoldenScreen) {
  CallRig rig(FifteenPlayers());
  rig.SignOnKnownCaller();
  for (const std::string& key : GetParam().keys) rig.Caller(key);
  terminal::ScreenModel shown;
  rig.line.AddStep(500, [&] { shown = rig.CallerView().model(); });
  rig.Caller("\x1b", 1000);  // then nothing more: the call ends for inactivity
  rig.Run();
  EXPECT_TRUE(ScreenMatches(shown, std::string(GetParam().rows) + "\n" + std::string(kCardTableRows)));
  for (const ColourRun& run : GetParam().colours) {
    SCOPED_TRACE("column " + std::to_string(run.column) + ", row " + std::to_string(run.row));
    EXPECT_EQ(Attributes(shown, run.column, run.row, run.count), AttributeRun(run.attribute, run.count));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Menus, ScreenTest,
    ::testing::Values(
        ScreenCase{"MainScreenAfterSignOn", {}, kMainScreen, kMainColours},
        // A caller's k is no Left key: the bar would have gone from Deal Hand to Your Stats.
        ScreenCase{"LettersHKMPAreNoArrows", {"k", "h", "m", "p"}, kMainScreen, kMainColours},
        // Names in magenta, odds and the letters of ODDS in red.
        ScreenCase{"ViewValuesShowsThePayTable", {"v"}, kPayTableScreen, {{34, 3, 36, "0d"}, {70, 3, 7, "0c"}}},
        // The leader blinks, his place in cyan; the next line is steady.
        ScreenCase{"ArrowRightThenEnterIsTopWinners",
                   {"\x1b[C", "\r"},
                   kTopWinnersScreen,
                   {{32, 2, 3, "8b"}, {35, 2, 43, "8d"}, {32, 3, 3, "0b"}, {35, 3, 43, "0d"}}},
        // The caller's line blinks, the one below it is steady again.
        ScreenCase{"NearRanks",
                   {"n"},
                   kNearRanksScreen,
                   {{32, 6, 4, "8d"}, {36, 6, 43, "8c"}, {32, 7, 4, "0d"}, {36, 7, 43, "0c"}}},
        // Labels magenta, values yellow, the ranking's words cyan.
        ScreenCase{"ArrowLeftThenEnterIsYourStats",
                   {"\x1b[D", "\r"},
                   kYourStatsScreen,
                   {{33, 2, 43, "0d"}, {38, 3, 1, "0e"}, {39, 10, 13, "0b"}, {56, 10, 1, "0e"}, {66, 10, 2, "0e"}}},
        ScreenCase{"PlusOpensTheChallengeMenu",
                   {"+"},
                   kChallengeMenuScreen,
                   {{52, 2, 9, "5e"}, {35, 6, 1, "2b"}, {36, 6, 15, "2c"}}},
        // The names white on the box's brown; the picture's stray j is black on black, unseen.
        ScreenCase{"ChallengeMenuEnterIsResults",
                   {"+", "\r"},
                   kResultsScreen,
                   {{34, 2, 43, "6d"}, {52, 3, 20, "6f"}, {34, 10, 1, "00"}, {35, 10, 7, "0d"}, {44, 10, 33, "0a"}}},
        ScreenCase{"ChallengeMenuQLeavesIt", {"+", "q"}, kMainScreen, kMainColours}),
    [](const ::testing::TestParamInfo<ScreenCase>& param) { return std::string(param.param.name); });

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
