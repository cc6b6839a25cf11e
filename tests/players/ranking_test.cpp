/*
 * Fixes the ranking order, the caller's place after a sort and the text of a ranking line.
 * RankPlayers sorts the table in place and then looks for the given name to set currentIndex, so a
 * position noted before the call may belong to somebody else after it. The sort exchanges entries
 * at a distance and is not stable, and the tests hold it to that order because the order of tied
 * players is visible. RankingLine works on a single record and needs no table.
 */
#include "door/players/ranking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "tests/players/player_fixtures.h"

namespace kestrine::players {
namespace {

using testing::Banks;
using testing::Key36;
using testing::Names;
using testing::Player;
using testing::TableOfBanks;

TEST(RankPlayersTest, SortsByBankLargestFirstMovingWholeRecords) {
  std::mt19937 generator(7);
  // The sizes include the smallest sort, both sides of the step from 8 to 9, and a large table.
  for (int count : {2, 3, 8, 9, 20, 101, 1999}) {
    SCOPED_TRACE(count);
    std::vector<double> banks;
    // The fixed seed repeats the same data on each run. There are just 51 possible banks, so the
    // larger tables are full of ties, and multiples of 10.5 are held exactly, which lets the
    // doubles be compared with ==.
    for (int i = 0; i < count; ++i) banks.push_back(std::uniform_int_distribution<int>(0, 50)(generator) * 10.5);
    PlayerTable table = TableOfBanks(banks);
    RankPlayers(table, Key36("P1"), RankKey::ByBank);
    std::vector<double> expected = banks;
    std::sort(expected.begin(), expected.end(), std::greater<>());
    EXPECT_EQ(Banks(table), expected);
    // Every player is still there once, with his own bank.
    for (const PlayerRecord& record : table.players()) {
      // Numbers were given out in the order of banks, so number - 1 finds the amount a player
      // began with. A sort that moved banks without the rest of the record would fail here.
      EXPECT_EQ(record.bank.Value(), banks[static_cast<std::size_t>(record.number - 1)]);
    }
    // The caller P1 is number 1, wherever the sort has put him.
    EXPECT_EQ(table.At(table.currentIndex).number, 1);
  }
}

TEST(RankPlayersTest, OnePlayerIsFoundWithoutASort) {
  PlayerTable table = TableOfBanks({5});
  // Marks the record, so that one replaced by a fresh copy would be noticed.
  table.At(1).reserved = 9;
  RankPlayers(table, Key36("P1"), RankKey::ByBank);
  EXPECT_EQ(table.currentIndex, 1);
  EXPECT_EQ(table.At(1).reserved, 9);
}

TEST(RankPlayersTest, EqualKeysAreNotExchangedButTheSortIsNotStable) {
  // Two equal banks in a row stay as they are.
  PlayerTable pair = TableOfBanks({5, 5});
  RankPlayers(pair, Key36("P1"), RankKey::ByBank);
  EXPECT_EQ(Names(pair), (std::vector<std::string>{"P1", "P2"}));

  // With gap 2, P3 jumps over P2 (3 < 5 moves P1 down), and the gap-1 pass never compares
  // P3 and P2 as unequal: the two players with 5 end up in the other order.
  PlayerTable four = TableOfBanks({3, 5, 5, 1});
  RankPlayers(four, Key36("P2"), RankKey::ByBank);
  EXPECT_EQ(Names(four), (std::vector<std::string>{"P3", "P2", "P1", "P4"}));
  // A stable sort would have left P2 ahead of P3 and the caller in place 1.
  EXPECT_EQ(four.currentIndex, 2);
}

TEST(RankPlayersTest, TheLastEntryWithTheNameBecomesCurrent) {
  std::vector<PlayerRecord> players = {Player("Twin", 300, 1), Player("Other", 200, 2), Player("Twin", 100, 3)};
  PlayerTable table(players);
  RankPlayers(table, Key36("Twin"), RankKey::ByBank);
  // The search does not stop at the first match. The twins stand at places 1 and 3 after the sort,
  // and the later one, with the smaller bank, wins.
  EXPECT_EQ(table.currentIndex, 3);
  EXPECT_EQ(table.Current().number, 3);
}

TEST(RankPlayersTest, AnUnknownNameLeavesTheCurrentIndex) {
  PlayerTable table = TableOfBanks({10, 30, 20});
  table.currentIndex = 3;
  RankPlayers(table, Key36("Nobody"), RankKey::ByBank);
  // The index is kept but the records under it have moved: place 3 held P3 with 20 and now holds
  // P1 with 10. A caller of RankPlayers must not take an unchanged index for the same player.
  EXPECT_EQ(table.currentIndex, 3);
  EXPECT_EQ(Banks(table), (std::vector<double>{30, 20, 10}));
  // The name is compared exactly: letter case and the zero bytes count.
  RankPlayers(table, Key36("p1"), RankKey::ByBank);
  EXPECT_EQ(table.currentIndex, 3);
  // Two characters do not equal the stored 36, even though the visible text agrees.
  RankPlayers(table, "P1", RankKey::ByBank);
  EXPECT_EQ(table.currentIndex, 3);
}

PlayerRecord WithHands(std::string_view name, uint16_t won, uint16_t played) {
  // Everyone gets the same bank, so an order by average cannot come about through the bank.
  PlayerRecord record = Player(name, 100);
  record.handsWon = won;
  record.handsPlayed = played;
  return record;
}

TEST(RankPlayersTest, ByWinningAverageSortsOnWonOverPlayed) {
  // The averages are 0.475, 0, 1, 0.75 and 0. The two zeros tie, and the sort gives ties no
  // dependable order, so just the first three places are checked.
  PlayerTable table({WithHands("Half", 19, 40), WithHands("Wrapped", 7, 0), WithHands("New", 1, 1),
                     WithHands("Most", 3, 4), WithHands("None", 0, 65535)});
  RankPlayers(table, Key36("Half"), RankKey::ByWinningAverage);
  EXPECT_EQ(Names(table)[0], "New");
  EXPECT_EQ(Names(table)[1], "Most");
  EXPECT_EQ(Names(table)[2], "Half");
  EXPECT_EQ(table.currentIndex, 3);
}

TEST(WinningAverageTest, IsTheReal48QuotientAndZeroWithoutHands) {
  // 19 / 40 has no exact binary form, so the expected value is divided in Real48 as well; a
  // quotient taken in double could differ in its last bits.
  EXPECT_EQ(WinningAverage(WithHands("A", 19, 40)), Real48::FromDouble(19.0) / Real48::FromDouble(40.0));
  EXPECT_EQ(WinningAverage(WithHands("A", 1, 1)).Value(), 1.0);
  EXPECT_EQ(WinningAverage(WithHands("A", 65535, 1)).Value(), 65535.0);  // counters are unsigned
  // Counters wrap at 65536, so a player can have wins with no hands played. The average is then 0
  // instead of a division by zero.
  EXPECT_EQ(WinningAverage(WithHands("A", 7, 0)).Value(), 0.0);
  EXPECT_EQ(WinningAverage(WithHands("A", 0, 0)).Value(), 0.0);
}

struct LineCase {
  const char* what;
  int place;
  std::string name;  // as stored (36 bytes or fewer)
  double bank;
  const char* expected;  // with the Top Winners prefixes
};

// The name is cut or filled to 28 characters. The bank takes at least two, and blanks fill it up
// to 12: a ten-digit bank gets two blanks, while one of 14 digits gets none and is not cut, so the
// line grows. Halves round away from zero, 1234.5 to 1235 and -2.5 to -3. Zero bytes inside a name
// are shown as blanks.
TEST(RankingLineTest, PlaceNameMoneyAndFillerTakeTheirWidths) {
  const RankingLineStyle style{"<", ">", false};
  const LineCase cases[] = {
      {"short name, small bank", 1, Key36("Ann Lee"), 5, "<1>Ann Lee                     $  5          "},
      {"rounds to the nearest unit", 2, Key36("Ann Lee"), 1234.5, "<2>Ann Lee                     $ 1235        "},
      {"a fraction below one half", 3, Key36("Ann Lee"), 0.4, "<3>Ann Lee                     $  0          "},
      {"a ten-character bank gets two blanks", 4, Key36("Ann Lee"), 1234567890, "<4>Ann Lee                     $ 1234567890  "},
      {"a long bank gets none", 5, Key36("Ann Lee"), 1e13, "<5>Ann Lee                     $ 10000000000000"},
      {"negative", 6, Key36("Ann Lee"), -2.5, "<6>Ann Lee                     $ -3          "},
      {"28 of 36 characters", 7, "Abcdefghij Klmnopqrst Uvwxyzabcdefgh", 1, "<7>Abcdefghij Klmnopqrst Uvwxyz$  1          "},
      {"zero bytes inside", 8, std::string("A\0B", 3) + std::string(33, '\0'), 1, "<8>A B                         $  1          "},
      {"the end-of-list entry", 9, std::string(kEndOfListName), 0, "<9>>>> END OF LIST <<<         $  0          "},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerRecord record;
    record.name.Assign(c.name);
    record.bank = Real48::FromDouble(c.bank);
    EXPECT_EQ(RankingLine(c.place, record, style), c.expected);
  }
}

TEST(RankingLineTest, WiderPlacesGiveUpTheBlanksBeforeTheHash) {
  // With the last member true, extra digits of the place use up the blanks before the hash, so the
  // names stay in one column. With false, as in plain, the prefix is left alone and a longer place
  // pushes the name to the right.
  const RankingLineStyle column{"\x1b[35m  #", "\x1b[31m ", true};
  const RankingLineStyle plain{"\x1b[36m #", "\x1b[35m ", false};
  PlayerRecord record = Player("Ann Lee", 7);
  const std::string rest = "\x1b[31m Ann Lee                     $  7          ";
  EXPECT_EQ(RankingLine(9, record, column), "\x1b[35m  #9" + rest);
  EXPECT_EQ(RankingLine(10, record, column), "\x1b[35m #10" + rest);
  EXPECT_EQ(RankingLine(99, record, column), "\x1b[35m #99" + rest);
  // The third digit uses up the last of the two blanks.
  EXPECT_EQ(RankingLine(100, record, column), "\x1b[35m#100" + rest);
  // No blank is left to give up, so a four-digit place makes the line one character longer.
  EXPECT_EQ(RankingLine(1999, record, column), "\x1b[35m#1999" + rest);
  EXPECT_EQ(RankingLine(10, record, plain), "\x1b[36m #10\x1b[35m Ann Lee                     $  7          ");
}

}  // namespace
}  // namespace kestrine::players
