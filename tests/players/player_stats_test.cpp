#include "door/players/player_stats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "door/players/ranking.h"
#include "tests/players/player_fixtures.h"

namespace kestrine::players {
namespace {

using testing::Names;
using testing::Player;

// Another player's statistics are worked out without moving the caller: the table keeps its
// order (here not the bank order, as after a refused challenge paid a stake back) and its
// current entry.
TEST(StatsOf, PlacesComeFromARankedCopyAndTheTableStaysAsItWas) {
  PlayerRecord rich = Player("Rich One", 900, 1);
  rich.handsPlayed = 10;
  rich.handsWon = 2;
  rich.largestWin = Real48::FromDouble(40);
  PlayerRecord caller = Player("The Caller", 1200, 2);
  caller.handsPlayed = 10;
  caller.handsWon = 5;
  PlayerRecord lucky = Player("Lucky Lou", 300, 3);
  lucky.handsPlayed = 4;
  lucky.handsWon = 4;
  PlayerTable table({rich, caller, lucky});
  AppendEndOfList(table);
  table.currentIndex = 2;

  const PlayerStats stats = StatsOf(table, 1, Real48::FromDouble(500));
  EXPECT_EQ(stats.bankPlace, 2) << "Rich One is second by bank";
  EXPECT_EQ(stats.averagePlace, 3) << "and last by winning average";
  EXPECT_EQ(stats.largestWin.Value(), 40.0);
  EXPECT_EQ(stats.averageWinPerHand.Value(), 40.0);
  EXPECT_EQ(stats.playerCount, 3);
  EXPECT_EQ(Names(table), (std::vector<std::string>{"Rich One", "The Caller", "Lucky Lou"}));
  EXPECT_EQ(table.currentIndex, 2);
}

// A newcomer's one hand played and one won would put him first by average: with a least
// number of hands, those with fewer are left out of the place, and have none of their own.
TEST(StatsOf, PlayersWithTooFewHandsAreLeftOutOfThePlaceByAverage) {
  PlayerRecord rich = Player("Rich One", 900, 1);
  rich.handsPlayed = 10;
  rich.handsWon = 2;
  PlayerRecord caller = Player("The Caller", 1200, 2);
  caller.handsPlayed = 10;
  caller.handsWon = 5;
  PlayerRecord newcomer = Player("New Comer", 500, 3);  // one hand, one won
  PlayerTable table({rich, caller, newcomer});
  AppendEndOfList(table);
  const Real48 startingMoney = Real48::FromDouble(500);
  EXPECT_EQ(StatsOf(table, 1, startingMoney).averagePlace, 3) << "as the door always had it";
  EXPECT_EQ(StatsOf(table, 3, startingMoney).averagePlace, 1);
  EXPECT_EQ(StatsOf(table, 1, startingMoney, 10).averagePlace, 2);
  EXPECT_EQ(StatsOf(table, 2, startingMoney, 10).averagePlace, 1);
  EXPECT_EQ(StatsOf(table, 3, startingMoney, 10).averagePlace, 0) << "too few hands for a place";
  EXPECT_EQ(StatsOf(table, 3, startingMoney, 10).bankPlace, 3) << "the place by bank is everyone's";
}

}  // namespace
}  // namespace kestrine::players
