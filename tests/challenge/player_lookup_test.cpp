/*
 * Checks the three screens that let a caller look at players, the paged list, the name search and
 * the statistics, along with the two helpers that work out a page and mark a match. Keys are
 * queued before the screen function runs, and a queued look captures the panel at a prompt before
 * its key is delivered, because the next page writes over the same rows. Colours are checked in
 * the bytes sent, positions and plain text on the rig's screen.
 */
#include "door/challenge/player_lookup.h"

#include <gtest/gtest.h>

#include "tests/challenge/challenge_rig.h"

namespace kestrine::challenge {
namespace {

using testing::ChallengeRig;
using testing::Player;

constexpr const char* kQuitPrompt = "Press <ENTER> to Continue <Q> Quit";

// A page from place start in a list of count players: last is its last place, the end-of-list line
// included, and final tells whether that line is on it.
struct PageCase {
  int start, count, last;
  bool final;
};

// The end line takes place count + 1, and a page reaches start + 8 at most. With 8 players the
// line is place 9 and fits the first page; with 9 it would be place 10, so the first page stops at
// 9 and a second one starts and ends at 10.
TEST(PlayerListPageTest, NinePlacesAPageAndTheEndOfListLineNeverTenth) {
  const PageCase cases[] = {
      {1, 5, 6, true},    {1, 8, 9, true},    {1, 20, 9, false}, {10, 20, 18, false},
      {19, 20, 21, true}, {1, 9, 9, false},   {10, 9, 10, true}, {10, 18, 18, false},
      {19, 18, 19, true}, {1, 1, 2, true},
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "start " << c.start << " of " << c.count);
    ListPage page = PlayerListPage(c.start, c.count);
    EXPECT_EQ(page.last, c.last);
    EXPECT_EQ(page.final, c.final);
  }
}

class ListPlayersTest : public ::testing::Test {
 protected:
  void Players(int count) {
    std::vector<players::PlayerRecord> records;
    for (int i = 1; i <= count; ++i) {
      // Banks fall as the numbers rise, 9999 for the first, so a player's number is also his place
      // by bank.
      records.push_back(Player("Player " + std::to_string(i), 10000.0 - i, static_cast<int16_t>(i)));
    }
    rig.SetPlayers(std::move(records), "Player 1");
  }
  // Rows 2 to 11 of the panel at the next prompt, then the key.
  void LookAtPage(std::string_view key = "\r") {
    rig.LookThenType(
        [this] {
          std::vector<std::string> rows;
          for (int row = 2; row <= 11; ++row) rows.push_back(rig.Text(32, row, 46));
          pages.push_back(rows);
        },
        key);
  }
  static std::string Trimmed(std::string text) {
    // For a text of blanks alone find_last_not_of gives npos, and npos + 1 wraps to 0, so the
    // whole text is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  ChallengeRig rig;
  std::vector<std::vector<std::string>> pages;
};

TEST_F(ListPlayersTest, FivePlayersFitOnePageThatEndsTheList) {
  Players(5);
  LookAtPage();
  ListPlayers(rig.context);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(Trimmed(pages[0][0]), "  #1 Player 1                    $ 9999");
  EXPECT_EQ(Trimmed(pages[0][4]), "  #5 Player 5                    $ 9995");
  EXPECT_EQ(Trimmed(pages[0][5]), "  #6 >>> END OF LIST <<<         $  0");
  for (int row = 8; row <= 10; ++row) EXPECT_EQ(Trimmed(pages[0][row - 2]), "") << "row " << row;
  EXPECT_EQ(rig.TimesSent(kQuitPrompt), 1u);
  EXPECT_EQ(rig.titleRedraws, 1);
}

TEST_F(ListPlayersTest, TwentyPlayersTakeThreePages) {
  Players(20);
  LookAtPage();
  LookAtPage();
  LookAtPage();
  ListPlayers(rig.context);
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(Trimmed(pages[0][8]).substr(0, 15), "  #9 Player 9  ");
  EXPECT_EQ(Trimmed(pages[1][0]).substr(0, 15), " #10 Player 10 ") << "places from 10 on lose a blank";
  EXPECT_EQ(Trimmed(pages[1][8]).substr(0, 15), " #18 Player 18 ");
  EXPECT_EQ(Trimmed(pages[2][0]).substr(0, 15), " #19 Player 19 ");
  EXPECT_EQ(Trimmed(pages[2][1]).substr(0, 15), " #20 Player 20 ");
  EXPECT_EQ(Trimmed(pages[2][2]).substr(0, 24), " #21 >>> END OF LIST <<<");
  EXPECT_EQ(Trimmed(pages[2][3]), "");
  EXPECT_EQ(rig.TimesSent(kQuitPrompt), 3u);
  EXPECT_EQ(rig.titleRedraws, 1);
}

TEST_F(ListPlayersTest, NinePlayersLeaveTheEndOfListLineOffThePanelsBottomEdge) {
  Players(9);
  LookAtPage();
  LookAtPage();
  ListPlayers(rig.context);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(Trimmed(pages[0][8]).substr(0, 15), "  #9 Player 9  ");
  EXPECT_EQ(Trimmed(pages[0][9]), "") << "row 11 is the panel's edge";
  EXPECT_EQ(Trimmed(pages[1][0]).substr(0, 24), " #10 >>> END OF LIST <<<");
  // Blank rows show that the names of the first page are wiped before the second is written.
  for (int row = 3; row <= 11; ++row) EXPECT_EQ(Trimmed(pages[1][row - 2]), "") << "row " << row;
}

TEST_F(ListPlayersTest, QEndsTheListAtItsPrompt) {
  Players(20);
  LookAtPage("q");
  ListPlayers(rig.context);
  EXPECT_EQ(pages.size(), 1u);
  EXPECT_EQ(rig.TimesSent(kQuitPrompt), 1u);
  EXPECT_EQ(rig.titleRedraws, 1);
}

class SearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rig.SetPlayers({Player("Anna Caller", 1000, 1), Player("Mick Jackson", 900, 2),
                    Player("Sonny Boy", 800, 3), Player("Ann Banana", 700, 4)},
                   "Anna Caller");
  }
  ChallengeRig rig;
};

// The result keeps the field's 36 bytes, and the colour codes count towards them with five each. A
// match of length 3 at position 23 ends with its closing code at 23 + 5 + 3 + 5 = 36, so the
// digits after it are dropped.
TEST(HighlightMatchTest, MarksTheMatchAndCutsTheNameToItsWidth) {
  struct Case {
    std::string name;
    std::size_t position, length;
    std::string shown;
  } cases[] = {
      {"JACKSON", 4, 3, "JACK\x1b[35mSON\x1b[33m"},
      {"SONNY", 0, 3, "\x1b[35mSON\x1b[33mNY"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", 23, 3,
       "ABCDEFGHIJKLMNOPQRSTUVW\x1b[35mXYZ\x1b[33m"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", 33, 3, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456\x1b[3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string name = c.name;
    name.resize(36, '\0');
    std::string expected = c.shown;
    expected.resize(36, '\0');  // what follows a short name is its zero bytes
    EXPECT_EQ(HighlightMatch(name, c.position, c.length), expected);
  }
}

TEST_F(SearchTest, FindsTextInAnyCaseAndHighlightsOnlyItsFirstOccurrence) {
  std::vector<std::string> rows;
  rig.Type("son\r");
  rig.LookThenType([&] { rows = {rig.Text(45, 5, 20), rig.Text(45, 6, 20), rig.Text(45, 7, 20)}; }, "\r");
  SearchPlayers(rig.context);
  EXPECT_EQ(rows[0], "MICK JACKSON        ");
  EXPECT_EQ(rows[1], "SONNY BOY           ");
  EXPECT_EQ(rows[2], std::string(20, ' '));
  EXPECT_TRUE(rig.Sent("\x1b[33mMICK JACK\x1b[35mSON\x1b[33m"));
  EXPECT_TRUE(rig.Sent("\x1b[33m\x1b[35mSON\x1b[33mNY BOY"));
  EXPECT_TRUE(rig.Sent("\x1b[35m END OF SEARCH"));
  EXPECT_EQ(rig.titleRedraws, 1);

  // ANA occurs twice in BANANA, overlapping; only the first, at index 5 of the whole name, is
  // marked. The second return answers the prompt that ends the search.
  rig.Type("ana\r\r");
  SearchPlayers(rig.context);
  EXPECT_TRUE(rig.Sent("\x1b[33mANN B\x1b[35mANA\x1b[33mNA"));
}

TEST_F(SearchTest, EmptyTextReadsAsABlankAndMatchesNamesWithOne) {
  // Sonny has no blank, and the zero bytes that fill up his name field must not count as one.
  rig.SetPlayers({Player("Anna Caller", 1000, 1), Player("Sonny", 900, 2), Player("Mick Jackson", 800, 3)},
                 "Anna Caller");
  rig.Type("\r\r");
  SearchPlayers(rig.context);
  EXPECT_TRUE(rig.Sent("\x1b[33mANNA\x1b[35m \x1b[33mCALLER"));
  EXPECT_TRUE(rig.Sent("\x1b[33mMICK\x1b[35m \x1b[33mJACKSON"));
  EXPECT_FALSE(rig.Sent("SONNY"));
}

TEST_F(SearchTest, SixMatchesAPageWrittenOverThePreviousOne) {
  std::vector<players::PlayerRecord> records;
  // Banks rise with the number here, yet the matches are expected in table order, not by bank.
  for (int i = 1; i <= 8; ++i) records.push_back(Player("Match " + std::to_string(i), 100.0 * i, static_cast<int16_t>(i)));
  rig.SetPlayers(std::move(records), "Match 1");
  std::vector<std::string> first, second;
  rig.Type("match\r");
  rig.LookThenType([&] { for (int row = 5; row <= 10; ++row) first.push_back(rig.Text(45, row, 7)); }, "\r");
  rig.LookThenType([&] { for (int row = 5; row <= 10; ++row) second.push_back(rig.Text(45, row, 15)); }, "\r");
  SearchPlayers(rig.context);
  EXPECT_EQ(first, (std::vector<std::string>{"MATCH 1", "MATCH 2", "MATCH 3", "MATCH 4", "MATCH 5", "MATCH 6"}));
  ASSERT_EQ(second.size(), 6u);
  // The second page fills rows 5 and 6 and puts the end line in row 10, so a row between them,
  // such as row 7, still shows its match from the first page.
  EXPECT_EQ(second[0], "MATCH 7        ");
  EXPECT_EQ(second[1], "MATCH 8        ");
  EXPECT_EQ(second[2], "MATCH 3        ") << "the rows are not cleared";
  EXPECT_EQ(second[5], " END OF SEARCH ");
  // Asked only between the pages; the last one closes with the end line instead.
  EXPECT_EQ(rig.TimesSent(kQuitPrompt), 1u);
}

TEST_F(SearchTest, QAtAPageEndsTheSearch) {
  std::vector<players::PlayerRecord> records;
  // Seven matches are one more than a page holds, so the prompt comes while there is still
  // something to find.
  for (int i = 1; i <= 7; ++i) records.push_back(Player("Match " + std::to_string(i), 100.0 * i, static_cast<int16_t>(i)));
  rig.SetPlayers(std::move(records), "Match 1");
  rig.Type("MATCH\rQ");
  SearchPlayers(rig.context);
  EXPECT_FALSE(rig.Sent("MATCH 7"));
  EXPECT_FALSE(rig.Sent("END OF SEARCH"));
  EXPECT_EQ(rig.titleRedraws, 1);
}

TEST_F(SearchTest, ZeroLeaves) {
  rig.Type("0\r");
  SearchPlayers(rig.context);
  EXPECT_FALSE(rig.Sent("END OF SEARCH"));
  EXPECT_EQ(rig.titleRedraws, 1);
}

class ViewStatsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Bob is second in the table but first by bank, so his ranking of 1 cannot be his table place,
    // and his 4321 games mark the screen as his.
    players::PlayerRecord bob = Player("Bob Short", 5000, 2);
    bob.gamesPlayed = 4321;
    rig.SetPlayers({Player("Anna Caller", 1000, 1), bob, Player("Cleo Third", 3000, 3)}, "Anna Caller");
  }
  ChallengeRig rig;
};

TEST_F(ViewStatsTest, NameInLowerCaseShowsThatPlayerAndTheCallerStaysCurrent) {
  std::string games, ranking;
  rig.Type("nobody\r");
  rig.Type("bob short\r");
  rig.LookThenType([&] {
    games = rig.Text(38, 3, 4);
    ranking = rig.Text(56, 10, 1);
  }, "\r");
  ViewPlayerStats(rig.context);
  EXPECT_EQ(games, "4321");
  EXPECT_EQ(ranking, "1") << "his bank place after the sort";
  EXPECT_EQ(rig.TimesSent("Enter Person's Name to View Stats (0->Quit)"), 2u) << "asked again, without a word";
  EXPECT_TRUE(players::HasName(rig.table.Current(), players::testing::Key36("Anna Caller")));
  // Index 1 is the caller's place as set up; sorted by bank she would be third.
  EXPECT_EQ(rig.table.currentIndex, 1) << "the table is not re-sorted to show another player";
  EXPECT_EQ(rig.titleRedraws, 1);
}

TEST_F(ViewStatsTest, TheCallerMayNameHimselfAndZeroLeaves) {
  rig.Type("ANNA CALLER\r\r");
  ViewPlayerStats(rig.context);
  EXPECT_TRUE(rig.Sent("User Ranking: "));
  rig.Type("0\r");
  ViewPlayerStats(rig.context);
  // Both calls share one rig, so its counts add up: one screen of statistics, but two redraws of
  // the title.
  EXPECT_EQ(rig.TimesSent("User Ranking: "), 1u);
  EXPECT_EQ(rig.titleRedraws, 2);
}

}  // namespace
}  // namespace kestrine::challenge
