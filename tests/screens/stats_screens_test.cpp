#include "door/screens/stats_screens.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "door/players/ranking.h"
#include "tests/players/player_fixtures.h"
#include "tests/support/door_rig.h"

namespace kestrine::players {
namespace {

using namespace kestrine::screens;

using kestrine::testing::AttributeRun;
using kestrine::testing::Attributes;
using testing::Key36;
using testing::Player;
using testing::TableOfBanks;

// Banks 1000, 990, 980, ... for players P1, P2, ... already in bank order.
PlayerTable RankedTable(int count) {
  std::vector<double> banks;
  for (int i = 0; i < count; ++i) banks.push_back(1000.0 - 10.0 * i);
  PlayerTable table = TableOfBanks(banks);
  AppendEndOfList(table);
  return table;
}

// The visible text of a Top Winners line for place i of RankedTable.
std::string TopLine(int place) {
  std::string name = "P" + std::to_string(place);
  std::string money = std::to_string(1000 - 10 * (place - 1));
  return " #" + std::to_string(place) + " " + name + std::string(28 - name.size(), ' ') + "$ " + money +
         std::string(12 - money.size(), ' ');
}

class StatsScreensTest : public ::testing::Test {
 protected:
  StatsScreensTest() {
    // Something on the panel before, so that blanking shows; column 78 is never written.
    for (int row = 2; row <= 10; ++row) {
      rig.terminal.MoveCursor(32, row);
      rig.terminal.WriteText("\x1b[0m" + std::string(47, 'X'));
    }
  }
  void PressEnterLater() { rig.line.Send("\r", 100); }
  std::string Row(int row, int count = 46) { return rig.CallerView().Text(32, row, count); }
  uint8_t AttributeAt(int column, int row) { return rig.CallerView().At(column, row).attribute; }
  // The first row after the rows the screen wrote: blank up to column 77, then the old X.
  void ExpectBlankFrom(int row) {
    for (; row <= 10; ++row) {
      SCOPED_TRACE("row " + std::to_string(row));
      EXPECT_EQ(Row(row), std::string(46, ' '));
      EXPECT_EQ(rig.CallerView().Text(78, row, 1), "X");
    }
  }
  void ExpectPromptAndShading() {
    std::string sent = rig.Sent();
    std::size_t prompt = sent.find("\x1b[12;27H\x1b[36mPress Enter to Continue");
    ASSERT_NE(prompt, std::string::npos);
    EXPECT_EQ(sent.substr(sent.size() - 57), "\x1b[12;27H\x1b[0;32;40m" + std::string(39, '\xB0'));
    for (int column = 27; column < 27 + 39; ++column) {
      EXPECT_EQ(rig.CallerView().At(column, 12).glyph, 0xB0);
      EXPECT_EQ(AttributeAt(column, 12), 0x02);
    }
  }
  kestrine::testing::DoorRig rig;
};

TEST_F(StatsScreensTest, TopWinnersWithOnePlayer) {
  PlayerTable table = RankedTable(1);
  PressEnterLater();
  ShowTopWinners(rig.terminal, table);
  EXPECT_EQ(Row(2), TopLine(1));
  ExpectBlankFrom(3);
  ExpectPromptAndShading();
}

TEST_F(StatsScreensTest, TopWinnersShowsTheFirstNineOfTwelve) {
  PlayerTable table = RankedTable(12);
  PressEnterLater();
  ShowTopWinners(rig.terminal, table);
  for (int place = 1; place <= 9; ++place) {
    SCOPED_TRACE(place);
    EXPECT_EQ(Row(place + 1), TopLine(place));
  }
  EXPECT_EQ(rig.Sent().find(" #10"), std::string::npos);
  // The first line blinks; from the second on the lines are steady.
  EXPECT_EQ(AttributeAt(36, 2), 0x8D);  // bright magenta, blinking
  EXPECT_EQ(AttributeAt(33, 2), 0x8B);  // the place in bright cyan
  EXPECT_EQ(AttributeAt(36, 3), 0x0D);
  EXPECT_EQ(AttributeAt(36, 10), 0x0D);
  ExpectPromptAndShading();
}

TEST_F(StatsScreensTest, ATenCharacterBankGetsTwoBlanksOfFiller) {
  PlayerTable table({Player("Rich", 1234567890)});
  PressEnterLater();
  ShowTopWinners(rig.terminal, table);
  EXPECT_EQ(Row(2, 47), " #1 Rich                        $ 1234567890  X");
}

struct WindowCase {
  const char* what;
  int count;
  int current;
  int first, last;
};

void PrintTo(const WindowCase& c, std::ostream* out) { *out << c.what; }

class NearRanksTest : public StatsScreensTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(NearRanksTest, ShowsAWindowAroundTheCaller) {
  const WindowCase& c = GetParam();
  PlayerTable table = RankedTable(c.count);
  table.currentIndex = c.current;
  PressEnterLater();
  ShowNearRanks(rig.terminal, table);
  int row = 2;
  for (int place = c.first; place <= c.last; ++place, ++row) {
    SCOPED_TRACE("place " + std::to_string(place));
    std::string name = "P" + std::to_string(place);
    std::string line = Row(row);
    std::string hash = place >= 100 ? "#" : place >= 10 ? " #" : "  #";
    EXPECT_EQ(line.substr(0, hash.size() + std::to_string(place).size() + 1 + name.size()),
              hash + std::to_string(place) + " " + name);
    // The names stay in one column whatever the width of the place.
    EXPECT_EQ(rig.CallerView().Text(37, row, static_cast<int>(name.size())), name);
    // Only the caller's line blinks: its place in magenta, its name in bright red.
    EXPECT_EQ(Attributes(rig.CallerView().model(), 32, row, 4), AttributeRun(place == c.current ? "8d" : "0d", 4));
    EXPECT_EQ(AttributeAt(37, row), place == c.current ? 0x8C : 0x0C);
  }
  ExpectBlankFrom(row);
  ExpectPromptAndShading();
}

INSTANTIATE_TEST_SUITE_P(
    Windows, NearRanksTest,
    ::testing::Values(WindowCase{"one player", 1, 1, 1, 1}, WindowCase{"last of twenty", 20, 20, 16, 20},
                      WindowCase{"second of twenty", 20, 2, 1, 6}, WindowCase{"seventh of eight", 8, 7, 1, 8},
                      WindowCase{"middle of twenty", 20, 10, 6, 14}, WindowCase{"fifth of nine", 9, 5, 1, 9},
                      WindowCase{"sixth of nine", 9, 6, 2, 9}, WindowCase{"fifteenth of twenty", 20, 15, 11, 19},
                      WindowCase{"across place 100", 120, 100, 96, 104}),
    [](const ::testing::TestParamInfo<WindowCase>& windowCase) {
      std::string name = windowCase.param.what;
      for (char& ch : name) {
        if (ch == ' ') ch = '_';
      }
      return name;
    });

class YourStatsTest : public StatsScreensTest {
 protected:
  YourStatsTest() {
    PlayerRecord top = Player("Top Dog", 2000, 1);  // 1 of 1 hands: average 1.0
    PlayerRecord me = Player("Me Myself", 1000, 2);
    me.gamesPlayed = 7;
    me.handsPlayed = 40;
    me.handsWon = 19;
    me.challengeEarnings = Real48::FromDouble(1234.5);
    me.largestWin = Real48::FromDouble(250);
    me.largestLoss = Real48::FromDouble(75.25);
    PlayerRecord low = Player("Low Man", 500, 3);
    low.handsPlayed = 4;
    low.handsWon = 3;
    table = PlayerTable({top, me, low});
    RankPlayers(table, Key36("Me Myself"), RankKey::ByBank);
    AppendEndOfList(table);
  }
  PlayerTable table;
  const Real48 startingMoney = Real48::FromDouble(500);
};

// The statistics over the panel from column 33 on, the old X left at column 32 and from 76;
// the averages from the counters (19 of 40 won), the winnings per hand from the bank against
// the starting money, the rank by winning average among the three.
TEST_F(YourStatsTest, LabelsAndValuesStandAtTheirPlaces) {
  ASSERT_EQ(table.currentIndex, 2);
  ShowYourStats(rig.terminal, StatsOf(table, table.currentIndex, startingMoney));
  kestrine::testing::CallerScreen& screen = rig.CallerView();
  // No prompt below: the menu that called it asks for Enter.
  EXPECT_TRUE(kestrine::testing::ScreenMatches(screen.model(), R"(
                               X # of Games Played    # of Hands Played    XXX
                               X   ->7                  ->40               XXX
                               X # of Hands WON       Challenge Earnings   XXX
                               X   ->19                 ->1,234.50         XXX
                               X Winning Average      Avg. Win per hand    XXX
                               X   ->0.475              ->$          12.50 XXX
                               X Winning Avg. Rank    Largest WIN  $250.00 XXX
                               X   ->3                Largest LOSS $75.25  XXX
                               X      User Ranking:    2  out of 3         XXX)"));
  EXPECT_EQ(AttributeAt(34, 2), 0x0D);  // labels bright magenta
  EXPECT_EQ(AttributeAt(39, 10), 0x0B);  // "User Ranking:" bright cyan
  EXPECT_EQ(AttributeAt(38, 7), 0x0E);  // values bright yellow
  EXPECT_EQ(AttributeAt(56, 10), 0x0E);
  EXPECT_EQ(AttributeAt(59, 10), 0x0B);  // "out of" in cyan
  EXPECT_EQ(AttributeAt(66, 10), 0x0E);
}

TEST_F(YourStatsTest, TheTableIsLeftAsItWas) {
  ShowYourStats(rig.terminal, StatsOf(table, table.currentIndex, startingMoney));
  EXPECT_EQ(testing::Names(table), (std::vector<std::string>{"Top Dog", "Me Myself", "Low Man"}));
  EXPECT_EQ(table.currentIndex, 2);
  EXPECT_EQ(table.At(4).name.Text(), kEndOfListName);  // the end-of-list entry stays below
}

TEST_F(YourStatsTest, ACounterAtZeroShowsAveragesOfZero) {
  table.Current().handsPlayed = 0;
  table.Current().challengeEarnings = Real48::FromDouble(-20);
  ShowYourStats(rig.terminal, StatsOf(table, table.currentIndex, startingMoney));
  kestrine::testing::CallerScreen& screen = rig.CallerView();
  EXPECT_EQ(screen.Text(38, 7, 5), "0.000");
  EXPECT_EQ(screen.Text(59, 7, 16), "$           0.00");
  EXPECT_EQ(screen.Text(59, 5, 6), "-20.00");
  EXPECT_EQ(screen.Text(38, 9, 1), "3");  // sorts as 0, below both others
}

TEST(ThreeDecimalTextTest, RoundsHalvesAwayFromZero) {
  struct Case {
    double value;
    const char* text;
  };
  for (Case c : {Case{1.0, "1.000"}, Case{0.475, "0.475"}, Case{0.0625, "0.063"}, Case{2.0 / 3.0, "0.667"},
                 Case{0.0, "0.000"}, Case{65535.0, "65535.000"}, Case{-0.0625, "-0.063"}, Case{0.0004, "0.000"}}) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(ThreeDecimalText(Real48::FromDouble(c.value)), c.text);
  }
}

}  // namespace
}  // namespace kestrine::players
