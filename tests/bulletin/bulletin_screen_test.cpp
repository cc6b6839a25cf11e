/*
 * Draws small player tables with DrawBulletinScreen and compares the resulting screen with
 * pictures written out row by row, so a change to a column, heading or message shows up as a
 * differing picture. The calls pass the table, the number of places to list, the least number of
 * hands for the average list, the BBS name and the time, and the fixtures' fixed time keeps the
 * date in the title row constant. Colours are read from the cells apart from the pictures, which
 * hold text only. The last test runs over a table of cases, one for each least number of hands,
 * and splits the dumped screen at the second heading to check the two lists separately.
 */
#include "bulletin/bulletin_screen.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "common/real48.h"
#include "tests/bulletin/bulletin_fixtures.h"
#include "tests/support/caller_screen.h"

namespace kestrine::bulletin {
namespace {

using namespace testing;
using kestrine::testing::AttributeRun;
using kestrine::testing::Attributes;
using kestrine::testing::ScreenMatches;

// Equal banks and equal averages share a place, and the next place counts them all; Cid, who
// has played no hand, has no average to rank.
TEST(BulletinScreen, RanksByBankAndByAverageWithSharedPlaces) {
  // The banks 1250, 500, 500 and 80.4 give places 1, 2, 2 and 4: two players share second, so
  // third is skipped. 6 of 10 and 12 of 20 are both 0.600 and share first, which puts 19 of 40, or
  // 0.475, third. The picture also fixes the order within a tie, Bob above Cid and Bob above Dee,
  // and the bank of 80.4 shown as whole dollars.
  EXPECT_TRUE(ScreenMatches(DrawBulletinScreen(SmallTable(), 10, 0, kBbsName, kWhen),
                            "▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀\n"
                            "█   The Kestrine Poker    Kestrel Nest BBS                   2026-12-22 21:14 █\n"
                            "█───┤ Richest Players ├───────────────────────────────────────┤ 4 players ├───█\n"
                            "█  #1 Ann Example                 $ 1250                                      █\n"
                            "█  #2 Bob Sample                  $ 500                                       █\n"
                            "█  #2 Cid Newcomer                $ 500                                       █\n"
                            "█  #4 Dee Player                  $ 80                                        █\n"
                            "█───┤ Best Winning Average ├──────────────────────────────────────────────────█\n"
                            "█  #1 Bob Sample                    0.600   6 of 10 hands won                 █\n"
                            "█  #1 Dee Player                    0.600   12 of 20 hands won                █\n"
                            "█  #3 Ann Example                   0.475   19 of 40 hands won                █\n"
                            "▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄"));
}

// The colours of the door's Top Winners: every first place blinks, the rest are bright; the
// place in cyan, the name and amount in magenta; the frame cyan, its edges green on cyan.
TEST(BulletinScreen, ColoursAsTheDoorsRankings) {
  // Attributes takes a column, a row and a number of cells, and gives their attribute bytes in
  // hex. The low digit is the foreground, 8 and up being bright; the high digit is the background,
  // with 8 added for blink. So 32 is green on cyan, and 8b is bright cyan on black, blinking.
  const terminal::ScreenModel screen = DrawBulletinScreen(SmallTable(), 10, 0, kBbsName, kWhen);
  EXPECT_EQ(Attributes(screen, 1, 1, 3), AttributeRun("32", 3));
  EXPECT_EQ(Attributes(screen, 1, 4, 1), "03");
  // Row 4 is Ann's, first by bank. The place takes columns 2 to 5, its leading blanks included,
  // and the name's colour starts with the blank in column 6.
  EXPECT_EQ(Attributes(screen, 2, 4, 10), AttributeRun("8b", 4) + " " + AttributeRun("8d", 6));
  EXPECT_EQ(Attributes(screen, 2, 5, 10), AttributeRun("0b", 4) + " " + AttributeRun("0d", 6));
  // Rows 9 and 10 are Bob and Dee, who share first place by average, so both must blink; blinking
  // only a list's top row would fail on the second. Ann, third in row 11, is bright but steady.
  EXPECT_EQ(Attributes(screen, 2, 9, 5), AttributeRun("8b", 4) + " 8d");
  EXPECT_EQ(Attributes(screen, 2, 10, 5), AttributeRun("8b", 4) + " 8d");
  EXPECT_EQ(Attributes(screen, 2, 11, 5), AttributeRun("0b", 4) + " 0d");
  // The frame is 79 columns wide. Column 80 keeps the plain attribute 07, so the last column is
  // never part of the bulletin.
  EXPECT_EQ(Attributes(screen, 79, 11, 2), "03 07");
  // The title row has a magenta background: two grey blanks in columns 3 and 4, then yellow from
  // column 5 over the 18 letters of the title and the two blanks after it.
  EXPECT_EQ(Attributes(screen, 3, 2, 22), AttributeRun("57", 2) + " " + AttributeRun("5e", 20));
  // The 15 cells are the words "Richest Players", which start in column 7 after the frame's edge,
  // the line and a blank.
  EXPECT_EQ(Attributes(screen, 7, 3, 15), AttributeRun("0d", 15));
}

TEST(BulletinScreen, AnEmptyTableSaysNoOneHasPlayed) {
  // Each list has its own message when it is empty, and the first heading drops its count of
  // players instead of showing a zero.
  EXPECT_TRUE(ScreenMatches(DrawBulletinScreen(players::PlayerTable(), 10, 0, kBbsName, kWhen),
                            "▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀\n"
                            "█   The Kestrine Poker    Kestrel Nest BBS                   2026-12-22 21:14 █\n"
                            "█───┤ Richest Players ├───────────────────────────────────────────────────────█\n"
                            "█   No one has played yet.                                                    █\n"
                            "█───┤ Best Winning Average ├──────────────────────────────────────────────────█\n"
                            "█   No one has played a hand yet.                                             █\n"
                            "▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄"));
}

TEST(BulletinScreen, PlayersWhoHaveNotPlayedAHandHaveNoAverage) {
  // One player with a bank but no hands separates the two lists: the first shows her, while the
  // second has nobody to rank, since 0 of 0 hands gives no average.
  players::PlayerTable table({Player("Ann Example", 500, 0, 0)});
  // This picture also covers the singular "1 player" in the heading and an empty BBS name, which
  // leaves blanks between the title and the date without moving the date.
  EXPECT_TRUE(ScreenMatches(DrawBulletinScreen(table, 10, 0, "", kWhen),
                            "▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀\n"
                            "█   The Kestrine Poker                                       2026-12-22 21:14 █\n"
                            "█───┤ Richest Players ├────────────────────────────────────────┤ 1 player ├───█\n"
                            "█  #1 Ann Example                 $ 500                                       █\n"
                            "█───┤ Best Winning Average ├──────────────────────────────────────────────────█\n"
                            "█   No one has played a hand yet.                                             █\n"
                            "▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄"));
}

// Names as the door shows them in its rankings: control bytes as blanks, so the escape never
// reaches a terminal, markup as it is (the web page escapes it), code page 437 letters kept.
TEST(BulletinScreen, NamesAreShownScreenSafe) {
  // Each control byte becomes exactly one blank, so the columns still line up: the CR LF in Eve's
  // name leaves two blanks before the X, and the ESC in the BBS name leaves a second blank after
  // "My". The bytes 82, 8E, 99 and E1 appear as é, Ä, Ö and ß. The wins rise from 1 to 4 of 5 as
  // the banks fall, so the second list is the first one reversed.
  EXPECT_TRUE(ScreenMatches(DrawBulletinScreen(HostileTable(), 10, 0, "My \x1b[2J BBS", kWhen),
                            "▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀\n"
                            "█   The Kestrine Poker    My  [2J BBS                        2026-12-22 21:14 █\n"
                            "█───┤ Richest Players ├───────────────────────────────────────┤ 4 players ├───█\n"
                            "█  #1 <script>alert(1)</script>   $ 900                                       █\n"
                            "█  #2 Tom & \"Jerry\" <b>           $ 800                                       █\n"
                            "█  #3  ]0;owned Eve  X            $ 700                                       █\n"
                            "█  #4 José ÄÖ ß                   $ 600                                       █\n"
                            "█───┤ Best Winning Average ├──────────────────────────────────────────────────█\n"
                            "█  #1 José ÄÖ ß                     0.800   4 of 5 hands won                  █\n"
                            "█  #2  ]0;owned Eve  X              0.600   3 of 5 hands won                  █\n"
                            "█  #3 Tom & \"Jerry\" <b>             0.400   2 of 5 hands won                  █\n"
                            "█  #4 <script>alert(1)</script>     0.200   1 of 5 hands won                  █\n"
                            "▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄"));
}

// A top beyond one screen's room shows ten places of each list, the last edge on row 25 and
// nothing scrolled away; place 10 keeps its name in the column.
TEST(BulletinScreen, ATopLargerThanTheScreenFillsItExactly) {
  // The rows add up to 25: top edge, title, heading, ten places, heading, ten places, bottom edge.
  // Player i has a bank of 100 times i and 100 - i wins of 100 hands, so Player 14 leads the banks
  // and Player 1 the averages. The heading still counts all 14 players, not just the ten listed.
  EXPECT_TRUE(ScreenMatches(DrawBulletinScreen(LargeTable(14), 500, 0, kBbsName, kWhen),
                            "▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀\n"
                            "█   The Kestrine Poker    Kestrel Nest BBS                   2026-12-22 21:14 █\n"
                            "█───┤ Richest Players ├──────────────────────────────────────┤ 14 players ├───█\n"
                            "█  #1 Player 14                   $ 1400                                      █\n"
                            "█  #2 Player 13                   $ 1300                                      █\n"
                            "█  #3 Player 12                   $ 1200                                      █\n"
                            "█  #4 Player 11                   $ 1100                                      █\n"
                            "█  #5 Player 10                   $ 1000                                      █\n"
                            "█  #6 Player 9                    $ 900                                       █\n"
                            "█  #7 Player 8                    $ 800                                       █\n"
                            "█  #8 Player 7                    $ 700                                       █\n"
                            "█  #9 Player 6                    $ 600                                       █\n"
                            "█ #10 Player 5                    $ 500                                       █\n"
                            "█───┤ Best Winning Average ├──────────────────────────────────────────────────█\n"
                            "█  #1 Player 1                      0.990   99 of 100 hands won               █\n"
                            "█  #2 Player 2                      0.980   98 of 100 hands won               █\n"
                            "█  #3 Player 3                      0.970   97 of 100 hands won               █\n"
                            "█  #4 Player 4                      0.960   96 of 100 hands won               █\n"
                            "█  #5 Player 5                      0.950   95 of 100 hands won               █\n"
                            "█  #6 Player 6                      0.940   94 of 100 hands won               █\n"
                            "█  #7 Player 7                      0.930   93 of 100 hands won               █\n"
                            "█  #8 Player 8                      0.920   92 of 100 hands won               █\n"
                            "█  #9 Player 9                      0.910   91 of 100 hands won               █\n"
                            "█ #10 Player 10                     0.900   90 of 100 hands won               █\n"
                            "▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄"));
}

TEST(BulletinScreen, ATopLargerThanTheTableShowsEveryPlayerOnce) {
  // The table has four players, so 500 must draw just what 4 draws, with no row repeated or left
  // blank for the missing places.
  EXPECT_EQ(DrawBulletinScreen(SmallTable(), 500, 0, kBbsName, kWhen).Dump(),
            DrawBulletinScreen(SmallTable(), 4, 0, kBbsName, kWhen).Dump());
}

TEST(BulletinScreen, ATopBelowOneShowsTheFirstPlaces) {
  // A top of 0 draws the same screen as a top of 1, so the lists are not left empty.
  EXPECT_EQ(DrawBulletinScreen(SmallTable(), 0, 0, kBbsName, kWhen).Dump(),
            DrawBulletinScreen(SmallTable(), 1, 0, kBbsName, kWhen).Dump());
  // For a negative top only row 4 is looked at, the first row of the bank list.
  EXPECT_TRUE(DrawBulletinScreen(SmallTable(), -5, 0, kBbsName, kWhen).RowText(4).starts_with("█  #1 Ann Example "));
}

// Whatever the texts' lengths, every row stays inside the frame: the largest bank the file can
// hold, a long BBS name cut before the date.
TEST(BulletinScreen, LongTextsStayInsideTheFrame) {
  // Real48::Largest gives a bank of 39 digits. It must be written out in full, not with an
  // exponent, and it ends in column 75, inside the edge in column 79.
  players::PlayerTable table({Player("Rich", Real48::Largest().Value(), 1, 1)});
  const terminal::ScreenModel screen =
      DrawBulletinScreen(table, 10, 0, "The Longest Bulletin Board System Name Of All Time", kWhen);
  // The BBS name starts in column 27 and is cut after "System", so that the date keeps its place
  // in columns 62 to 77.
  EXPECT_TRUE(ScreenMatches(screen,
                            "▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀\n"
                            "█   The Kestrine Poker    The Longest Bulletin Board System  2026-12-22 21:14 █\n"
                            "█───┤ Richest Players ├────────────────────────────────────────┤ 1 player ├───█\n"
                            "█  #1 Rich                        $ 170141183460314489226776631181521715200   █\n"
                            "█───┤ Best Winning Average ├──────────────────────────────────────────────────█\n"
                            "█  #1 Rich                          1.000   1 of 1 hands won                  █\n"
                            "▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄"));

  // A clock gone wild gives a date too long for its room; the name gives way and the frame holds.
  const DateTime wild{-2147483647, -2147483647, -2147483647, -2147483647, -2147483647, 0};
  // In the form year-month-day hour:minute, five numbers of 11 characters and four separators
  // would take 59 columns where a usual date takes 16.
  const terminal::ScreenModel wildScreen = DrawBulletinScreen(table, 10, 0, kBbsName, wild);
  // DB is the full block of the right edge, still in column 79. An untouched cell in column 80
  // shows that nothing ran past it.
  EXPECT_EQ(wildScreen.At(79, 2).glyph, 0xDB);
  EXPECT_EQ(wildScreen.At(80, 2), terminal::Cell{});
  // The table is the same as above, so the heading under the title must be too; a title row that
  // wrapped would have spilled into it or pushed it down.
  EXPECT_EQ(wildScreen.RowText(3), screen.RowText(3));
}

// Every new record starts with one hand played and one won: without a number of hands to ask
// for, each newcomer tops the average list. The bank list keeps everyone.
struct MinHandsCase {
  // Also the last part of the test's name, so it must be unique among the cases and hold only
  // letters, digits and underscores, as GoogleTest requires.
  const char* name;
  // The bound is inclusive: a player with exactly this many hands is ranked.
  int minHands;
  std::string averageList;  // the screen from the list's heading to the frame's edge
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// MinHandsCase. Without it a failing case would be reported as a dump of the struct's bytes.
void PrintTo(const MinHandsCase& c, std::ostream* out) { *out << c.name; }

class AverageListMinHands : public ::testing::TestWithParam<MinHandsCase> {};

TEST_P(AverageListMinHands, LeavesOutThePlayersWithFewerHands) {
  // The hands played are 40, 10, 1 and 9, so a bound of 10 has one player exactly on it and one
  // just below. Dee and Nell have the best averages, 8 of 9 and 1 of 1, so the top of the list
  // changes when the bound drops them.
  const players::PlayerTable table({Player("Ann Example", 1250, 40, 19), Player("Bob Sample", 500, 10, 6),
                                    Player("Nell Newcomer", 500, 1, 1), Player("Dee Player", 80.4, 9, 8)});
  const std::string dump = DrawBulletinScreen(table, 10, GetParam().minHands, kBbsName, kWhen).Dump();
  // The search text stops before the rest of the heading, because that part differs between cases:
  // a bound of 10 adds "at least 10 hands" there.
  const std::size_t heading = dump.find("█───┤ Best Winning Average ├");
  // Must be an ASSERT: without the heading the later substr would start at npos and throw
  // std::out_of_range.
  ASSERT_NE(heading, std::string::npos) << dump;
  // The part above the second heading is the same for every case, which shows that the bound
  // leaves the bank list and the count of players alone.
  EXPECT_EQ(dump.substr(0, heading),
            "▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀\n"
            "█   The Kestrine Poker    Kestrel Nest BBS                   2026-12-22 21:14 █\n"
            "█───┤ Richest Players ├───────────────────────────────────────┤ 4 players ├───█\n"
            "█  #1 Ann Example                 $ 1250                                      █\n"
            "█  #2 Bob Sample                  $ 500                                       █\n"
            "█  #2 Nell Newcomer               $ 500                                       █\n"
            "█  #4 Dee Player                  $ 80                                        █\n");
  // The dump goes on below the frame with empty lines for the unused rows. They are removed until
  // one line end is left, the one that closes kEdge.
  std::string list = dump.substr(heading);
  while (list.ends_with("\n\n")) list.pop_back();
  EXPECT_EQ(list, GetParam().averageList);
}

// A std::string rather than a plain literal, so that the cases can append it with +, which does
// not join two literals. Adjacent literals are merged first, so each + adds the edge to a whole
// list.
const std::string kEdge =
    "▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄\n";

// The bounds 0 and 1 keep all four players, as the fewest hands here is 1, and neither is
// mentioned in the heading. With 10, Bob stays with exactly 10 hands while Dee with 9 and Nell
// with 1 drop out, and Bob moves up from third to first: places are counted among the players
// left. 41 is one more than Ann's 40, the most in the table, so the list is empty and its message
// names the bound.
INSTANTIATE_TEST_SUITE_P(
    Bulletin, AverageListMinHands,
    ::testing::Values(
        MinHandsCase{"NoneKeepsEveryoneWhoHasPlayed", 0,
                     "█───┤ Best Winning Average ├──────────────────────────────────────────────────█\n"
                     "█  #1 Nell Newcomer                 1.000   1 of 1 hands won                  █\n"
                     "█  #2 Dee Player                    0.889   8 of 9 hands won                  █\n"
                     "█  #3 Bob Sample                    0.600   6 of 10 hands won                 █\n"
                     "█  #4 Ann Example                   0.475   19 of 40 hands won                █\n" +
                         kEdge},
        MinHandsCase{"OneIsTheSameAsNone", 1,
                     "█───┤ Best Winning Average ├──────────────────────────────────────────────────█\n"
                     "█  #1 Nell Newcomer                 1.000   1 of 1 hands won                  █\n"
                     "█  #2 Dee Player                    0.889   8 of 9 hands won                  █\n"
                     "█  #3 Bob Sample                    0.600   6 of 10 hands won                 █\n"
                     "█  #4 Ann Example                   0.475   19 of 40 hands won                █\n" +
                         kEdge},
        MinHandsCase{"TenCountsAPlayerWithTenExactly", 10,
                     "█───┤ Best Winning Average ├──────────────────────────┤ at least 10 hands ├───█\n"
                     "█  #1 Bob Sample                    0.600   6 of 10 hands won                 █\n"
                     "█  #2 Ann Example                   0.475   19 of 40 hands won                █\n" +
                         kEdge},
        MinHandsCase{"MoreThanAnyoneHasPlayedSaysSo", 41,
                     "█───┤ Best Winning Average ├──────────────────────────┤ at least 41 hands ├───█\n"
                     "█   No one has played 41 hands yet.                                           █\n" +
                         kEdge}),
    [](const ::testing::TestParamInfo<MinHandsCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace kestrine::bulletin
