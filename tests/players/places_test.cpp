// A player's places are counted, not sorted for: they must be those a ranking gives.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "door/players/player_stats.h"
#include "door/players/ranking.h"
#include "tests/players/player_fixtures.h"

namespace kestrine::players {
namespace {

using testing::Player;

PlayerRecord WithHands(std::string_view name, double bank, uint16_t won, uint16_t played, int16_t number) {
  PlayerRecord record = Player(name, bank, number);
  record.handsWon = won;
  record.handsPlayed = played;
  return record;
}

// A table whose banks and averages repeat often, as a season's newcomers' do.
PlayerTable TableWithManyTies(int count, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<PlayerRecord> records;
  for (int i = 1; i <= count; ++i) {
    const auto played = static_cast<uint16_t>(1 + random() % 4);
    const auto won = static_cast<uint16_t>(random() % (played + 1));
    records.push_back(WithHands("P" + std::to_string(i), 100.0 * static_cast<double>(random() % 6), won, played,
                                static_cast<int16_t>(i)));
  }
  PlayerTable table(std::move(records));
  AppendEndOfList(table);
  return table;
}

// Right after the sort, as every list draws the table, each entry's place by bank is its own
// index: Your Stats names the place the lists show.
TEST(PlacesTest, InATableRankedByBankThePlaceByBankIsTheEntrysIndex) {
  for (const unsigned seed : {1u, 2u, 3u}) {
    PlayerTable table = TableWithManyTies(500, seed);
    RankPlayers(table, table.At(1).name.Text(), RankKey::ByBank);
    for (int i = 1; i <= table.count(); ++i) {
      ASSERT_EQ(PlaceOf(table, i, RankKey::ByBank), i) << "seed " << seed;
      ASSERT_EQ(StatsOf(table, i, Real48()).bankPlace, i) << "seed " << seed;
    }
  }
}

// Without equal keys a place is where the sort puts the player, whatever the table's order.
TEST(PlacesTest, WithoutTiesThePlaceIsWhereTheSortPutsThePlayer) {
  std::vector<PlayerRecord> records;
  for (int i = 1; i <= 300; ++i) {
    // Distinct averages i / 301 and banks, in an order that is neither.
    const int k = (i * 97) % 300 + 1;
    records.push_back(WithHands("P" + std::to_string(i), 1000.0 + (k * 31) % 300, static_cast<uint16_t>(k), 301,
                                static_cast<int16_t>(i)));
  }
  const PlayerTable table(records);
  for (const RankKey key : {RankKey::ByBank, RankKey::ByWinningAverage}) {
    PlayerTable sorted = table;
    RankPlayers(sorted, {}, key);
    for (int place = 1; place <= sorted.count(); ++place) {
      const int index = sorted.At(place).number;  // numbered in table order
      ASSERT_EQ(PlaceOf(table, index, key), place) << "player " << index;
    }
  }
}

struct PlaceCase {
  const char* what;
  std::vector<PlayerRecord> players;
  int index;
  int minHands;
  int averagePlace;
  int bankPlace;
};

void PrintTo(const PlaceCase& c, std::ostream* out) { *out << c.what; }

class PlaceCaseTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceCaseTest, StatsOfCountsTheseTheirPlaces) {
  PlayerTable table(GetParam().players);
  AppendEndOfList(table);
  const PlayerStats stats = StatsOf(table, GetParam().index, Real48::FromDouble(500), GetParam().minHands);
  EXPECT_EQ(stats.averagePlace, GetParam().averagePlace);
  EXPECT_EQ(stats.bankPlace, GetParam().bankPlace);
  EXPECT_EQ(stats.playerCount, static_cast<int>(GetParam().players.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Places, PlaceCaseTest,
    ::testing::Values(
        PlaceCase{"equal_keys_behind_take_no_place_from_it",
                  {WithHands("A", 500, 1, 2, 1), WithHands("B", 500, 1, 2, 2), WithHands("C", 500, 1, 2, 3)}, 1, 0, 1, 1},
        PlaceCase{"equal_keys_before_it_each_take_one",
                  {WithHands("A", 500, 1, 2, 1), WithHands("B", 500, 1, 2, 2), WithHands("C", 500, 1, 2, 3)}, 3, 0, 3, 3},
        PlaceCase{"a_larger_key_anywhere_takes_one",
                  {WithHands("A", 100, 1, 4, 1), WithHands("B", 900, 3, 4, 2), WithHands("C", 500, 2, 4, 3)}, 1, 0, 3, 3},
        PlaceCase{"too_few_hands_beside_it_count_for_nothing",
                  {WithHands("A", 100, 1, 1, 1), WithHands("B", 200, 5, 10, 2), WithHands("C", 300, 9, 10, 3)}, 2, 10, 2, 2},
        PlaceCase{"too_few_hands_of_its_own_give_no_place",
                  {WithHands("A", 100, 1, 1, 1), WithHands("B", 200, 5, 10, 2)}, 1, 10, 0, 2},
        PlaceCase{"a_counter_wrapped_to_zero_averages_nothing",
                  {WithHands("A", 100, 7, 0, 1), WithHands("B", 200, 0, 10, 2), WithHands("C", 300, 9, 10, 3)}, 1, 0, 2, 3}),
    [](const ::testing::TestParamInfo<PlaceCase>& c) { return std::string(c.param.what); });

// A file edited by hand may name two players alike: each one's statistics are his own.
TEST(PlacesTest, TheStatisticsAreTheEntrysOwnWhenNamesRepeat) {
  PlayerRecord first = Player("Twin", 300, 1);
  first.largestWin = Real48::FromDouble(10);
  PlayerRecord second = Player("Twin", 900, 2);
  second.largestWin = Real48::FromDouble(90);
  PlayerTable table({first, second});
  AppendEndOfList(table);
  const PlayerStats stats = StatsOf(table, 1, Real48::FromDouble(500));
  EXPECT_EQ(stats.largestWin.Value(), 10.0);
  EXPECT_EQ(stats.bankPlace, 2);
  EXPECT_EQ(StatsOf(table, 2, Real48::FromDouble(500)).bankPlace, 1);
}

}  // namespace
}  // namespace kestrine::players
