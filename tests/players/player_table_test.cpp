/*
 * Checks how a caller is matched to a stored record, how a new record is filled in and numbered,
 * and where the table's entries begin and end. Tables are built from fixture records, changed
 * through AddNewPlayer or AppendEndOfList, then read back with FindCaller or At, which counts from
 * one. Players and the end-of-list entry are kept apart: the entry can be reached by index but is
 * neither counted nor matched as a caller. Each test builds its own table, so none depends on what
 * another one added.
 */
#include "door/players/player_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/players/player_fixtures.h"

namespace kestrine::players {
namespace {

using testing::Key36;
using testing::Player;

struct FindCase {
  const char* what;
  std::string storedName;  // the name field's characters as the file holds them
  bool found;
};

// The key is the full 36 characters, so what follows the name matters as much as the name. John
// Smith padded with 26 blanks has the right length and still fails, because the key holds zero
// bytes there.
TEST(FindCallerTest, ComparesAll36BytesExactly) {
  const std::string key = Key36("John Smith");
  const FindCase cases[] = {
      {"the same name and zero bytes", Key36("John Smith"), true},
      {"other letter case", Key36("John smith"), false},
      {"blanks instead of zero bytes", "John Smith" + std::string(26, ' '), false},
      {"a longer name that starts the same", Key36("John Smithson"), false},
      {"a shorter length byte", "John Smith", false},
  };
  for (const FindCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The candidate sits second, so a match also shows that the search goes past a first record
    // that differs.
    PlayerRecord stored = Player("Someone Else", 10);
    PlayerRecord candidate;
    candidate.name.Assign(c.storedName);
    PlayerTable table({stored, candidate});
    EXPECT_EQ(FindCaller(table, key), c.found);
  }
}

// The table has no players, so its one entry is the end of list. Searching for that entry's own
// text must still fail, or a caller of that name would be given a record that is not a player.
TEST(FindCallerTest, LooksAtPlayersOnlyNotTheEndOfList) {
  PlayerTable table;
  AppendEndOfList(table);
  EXPECT_FALSE(FindCaller(table, std::string(kEndOfListName)));
}

class AddNewPlayerTest : public ::testing::Test {
 protected:
  PlayerTable table{{Player("Ann Lee", 500, 1), Player("Bob Ray", 300, 2)}};
};

TEST_F(AddNewPlayerTest, SetsEveryFieldOfAFreshRecord) {
  ASSERT_TRUE(AddNewPlayer(table, Key36("Cy Young"), 60, 45, StoredDay::FromText("1115"), Real48::FromDouble(250)));
  ASSERT_EQ(table.count(), 3);
  const PlayerRecord& added = table.At(3);
  PlayerRecordBytes bytes = EncodePlayerRecord(added);
  EXPECT_EQ(added.number, 3);
  EXPECT_EQ(bytes[kNameOffset], 36);  // the length byte is always 36
  EXPECT_EQ(added.name.Text(), Key36("Cy Young"));
  EXPECT_EQ(added.bank.Value(), 250.0);
  EXPECT_EQ(added.minutesLeft, 45);
  EXPECT_EQ(added.lastDate.Text(), "1115");
  EXPECT_EQ(added.gamesPlayed, 1);
  EXPECT_EQ(added.handsPlayed, 1);
  EXPECT_EQ(added.handsWon, 1);
  EXPECT_EQ(added.largestWin.Value(), 1.0);
  EXPECT_EQ(added.largestLoss.Value(), 0.0);
  EXPECT_EQ(added.reserved, 0);
  EXPECT_EQ(added.challengeEarnings.Value(), 0.0);
  // Bytes after the date's characters are zero, as in a record made afresh.
  for (std::size_t i = kLastDateOffset + 5; i < kGamesPlayedOffset; ++i) EXPECT_EQ(bytes[i], 0);
  EXPECT_TRUE(FindCaller(table, Key36("Cy Young")));
}

// Both orders and a tie are tried, so taking either argument regardless of the other fails a row:
// 60 and 45 give 45, 30 and 45 give 30.
TEST_F(AddNewPlayerTest, TodaysMinutesAreTheSmallerAllowance) {
  struct Case {
    int16_t dailyLimit, bbsMinutes, expected;
  };
  for (Case c : {Case{60, 45, 45}, Case{30, 45, 30}, Case{45, 45, 45}}) {
    SCOPED_TRACE(std::to_string(c.dailyLimit) + " and " + std::to_string(c.bbsMinutes));
    PlayerTable fresh;
    ASSERT_TRUE(AddNewPlayer(fresh, Key36("Cy Young"), c.dailyLimit, c.bbsMinutes, StoredDay::FromText("15"), Real48()));
    EXPECT_EQ(fresh.At(1).minutesLeft, c.expected);
  }
}

TEST_F(AddNewPlayerTest, TheFirstPlayerOfAnEmptyTableIsNumberOne) {
  PlayerTable empty;
  ASSERT_TRUE(AddNewPlayer(empty, Key36("Cy Young"), 60, 60, StoredDay::FromText("15"), Real48()));
  EXPECT_EQ(empty.At(1).number, 1);
  AppendEndOfList(empty);
  EXPECT_EQ(empty.At(2).name.Text(), kEndOfListName);
}

TEST_F(AddNewPlayerTest, TheNewNumberIsOneAboveTheHighestSoARemovedPlayersNumberIsNeverReused) {
  // With 1 and 5 left after players were removed, count + 1 would be 3, which a challenge
  // may still name.
  struct Case {
    const char* what;
    std::vector<int16_t> numbers;
    int16_t expected;
  };
  // The highest number need not be last: 7, 2, 3 gives 8, where the last record plus one would
  // give 4. With INT16_MAX taken, one above does not fit in 16 bits, so the new player gets 3, the
  // lowest number free, although count + 1 would be 4.
  const Case cases[] = {
      {"numbers 1 to count", {1, 2}, 3},
      {"a gap below the highest", {1, 5}, 6},
      {"the highest first", {7, 2, 3}, 8},
      {"the largest number taken", {1, INT16_MAX, 2}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<PlayerRecord> players;
    for (int16_t number : c.numbers) players.push_back(Player("P" + std::to_string(number), 10, number));
    PlayerTable edited(players);
    ASSERT_TRUE(AddNewPlayer(edited, Key36("Cy Young"), 60, 60, StoredDay::FromText("15"), Real48()));
    EXPECT_EQ(edited.At(edited.count()).number, c.expected);
  }
}

TEST(PlayerTableTest, AFullTableTakesNoNewPlayer) {
  std::vector<PlayerRecord> players;
  // Stops one short of kMaxPlayers, so the next addition takes the last place and the one after it
  // must be refused with the table unchanged.
  for (int number = 1; number < kMaxPlayers; ++number) players.push_back(Player("X", 1, static_cast<int16_t>(number)));
  PlayerTable table(players);
  EXPECT_FALSE(table.Full());
  ASSERT_TRUE(AddNewPlayer(table, Key36("Last One"), 60, 60, StoredDay::FromText("15"), Real48()));
  EXPECT_EQ(table.At(kMaxPlayers).number, kMaxPlayers);
  EXPECT_TRUE(table.Full());
  EXPECT_FALSE(AddNewPlayer(table, Key36("One Too Many"), 60, 60, StoredDay::FromText("15"), Real48()));
  EXPECT_EQ(table.count(), kMaxPlayers);
  EXPECT_FALSE(FindCaller(table, Key36("One Too Many")));
}

TEST(PlayerTableTest, TheEndOfListEntryFollowsTheLastPlayer) {
  PlayerTable table{{Player("Ann Lee", 500)}};
  AppendEndOfList(table);
  const PlayerRecord& end = table.At(2);
  EXPECT_EQ(end.name.Text(), ">>> END OF LIST <<<                 ");
  EXPECT_EQ(end.bank.Value(), 0.0);
  // The entry is at index 2, yet count() stays 1, so loops up to count() do not treat it as a
  // player.
  EXPECT_EQ(table.count(), 1);
  EXPECT_EQ(table.players().size(), 1u);
}

TEST(PlayerTableTest, EntriesOutsideTheTableAreRefused) {
  PlayerTable table{{Player("Ann Lee", 500)}};
  EXPECT_THROW(table.At(0), std::out_of_range);
  // With one player, index 2 is where the end-of-list entry goes, so 3 is the first index beyond
  // both.
  EXPECT_THROW(table.At(3), std::out_of_range);
  EXPECT_THROW(table.Current(), std::out_of_range);  // no sort has found the caller yet
  table.currentIndex = 1;
  // Comparing addresses shows that Current() gives the table's own record, so a change made
  // through it is not lost in a copy.
  EXPECT_EQ(&table.Current(), &table.At(1));
}

}  // namespace
}  // namespace kestrine::players
