// The read-only subcommands as the sysop and his scripts read them: list in its three forms,
// show and challenges, on names that hold quotes, commas, code page 437 letters and control
// bytes (which must never reach the terminal).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "admin/exit_status.h"
#include "tests/admin/admin_rig.h"

#include <filesystem>

#include "bulletin/bulletins.h"
#include "door/players/player_file.h"

namespace kestrine::admin {
namespace {

using namespace kestrine::admin::testing;
using kestrine::testing::BbsDirectory;

// The framework builds a new fixture object for each test, so each starts with the same three
// players and three challenges, and a file one test overwrites is whole again for the next.
// Commands that should succeed go through Run; those that should fail call RunAdminIn directly,
// because Run expects kDone.
class ReadingTest : public ::testing::Test {
 protected:
  // A record's values run number, name, bank, hands played, hands won, games. The numbers skip 3,
  // so Cy is the third record but player 4, and the third challenge is against player 7, who has
  // no record.
  void SetUp() override {
    // Bob's name holds a terminal's title command (ESC ] ... BEL) and an a-umlaut (0x84). The
    // last dates: Ann's reads one way, Bob's two (01-13 or 11-03), Cy's none.
    std::vector<players::PlayerRecord> records = {Record({1, "Ann Lee", 500, 10, 4, 3}),
                                                  Record({2, "Bob \"B\\\" \x1b]0;X\x07 \x84", 1234567.5, 20, 15, 9}),
                                                  Record({4, "Cy, Young", 120, 0, 0, 1})};
    // The date is bare digits without a separator: 113 splits into 1-13 or 11-3, both real days,
    // while 1232 gives no real day however it is split. Ann gets no date here; her 1221 comes from
    // Record.
    records[1].lastDate.Assign("113");
    records[2].lastDate.Assign("1232");
    dir.Write("KESTUSER.DAT", PlayerBytes(records));
    // The second entry reads: player 4 challenges player 1 for 30, with points 3 to 4. The two
    // entries that leave the points out are listed as 0 to 0. The fourth value is what the
    // commands put into words, 25 for instance as "tied, seen by both".
    dir.Write("KESTCHAL.POK", ChallengeBytes({{1, 2, 50, 9}, {4, 1, 30, 17, 3, 4}, {2, 7, 5, 25}}));
  }
  // The status is checked with EXPECT because ASSERT can only be used in a function that returns
  // void. A failed run therefore still hands its output to the caller's own comparison.
  AdminResult Run(std::vector<std::string> args) {
    AdminResult result = RunAdminIn(dir, std::move(args));
    EXPECT_EQ(result.status, kDone) << result.err;
    // Nothing the files hold may command the terminal.
    for (char c : result.out) EXPECT_TRUE(c == '\n' || c == '\r' || static_cast<unsigned char>(c) >= 32) << int{c};
    return result;
  }
  BbsDirectory dir;
};

// ESC comes out as the glyph ←, BEL as • and 0x84 as ä, all in UTF-8. Bob's name is 17 characters
// but more bytes than that, and his bank still ends in the same column as Ann's, so the padding
// must count characters. Cy has played no hands, and his average must be 0.000 and not the result
// of dividing by zero.
TEST_F(ReadingTest, ListIsATableByBank) {
  EXPECT_EQ(Run({"list"}).out,
            "Place   No. Name                                             Bank Played    Won Average  Games Last  Read as"
            "           Min\n"
            "    1     2 Bob \"B\\\" ←]0;X• ä                        1,234,567.50     20     15   0.750      9 113   "
            "01-13 or 11-03     25\n"
            "    2     1 Ann Lee                                        500.00     10      4   0.400      3 1221  "
            "12-21              25\n"
            "    3     4 Cy, Young                                      120.00      0      0   0.000      1 1232  "
            "no date            25\n"
            "3 players\n");
}

// Sorting moves the rows but does not number them again: by name Ann comes first and still shows
// place 2, because Bob has the larger bank.
TEST_F(ReadingTest, ListSortsByEachKeyKeepingThePlaceByBank) {
  struct Case {
    const char* sort;
    std::vector<std::string> firstColumns;
  };
  // The averages are 0.750, 0.400 and 0.000, so that order is Bob, Ann, Cy. By name and by number
  // it is Ann, Bob, Cy.
  for (const Case& c : {Case{"average", {"    1     2", "    2     1", "    3     4"}},
                        Case{"name", {"    2     1", "    1     2", "    3     4"}},
                        Case{"number", {"    2     1", "    1     2", "    3     4"}}}) {
    SCOPED_TRACE(c.sort);
    const std::string out = Run({"list", "--sort", c.sort}).out;
    std::vector<std::string> got;
    // The walk starts after the heading and goes on while a line begins with a space, which the
    // right-aligned place gives each row. "3 players" begins with a digit and ends it. Were a line
    // end missing, npos + 1 would wrap to 0, where the heading's P stops the loop as well.
    for (std::size_t at = out.find('\n') + 1; at < out.size() && out[at] == ' '; at = out.find('\n', at) + 1) {
      // Eleven characters hold the place, 5 wide, and the number, 6 wide with its leading space.
      got.push_back(out.substr(at, 11));
    }
    EXPECT_EQ(got, c.firstColumns);
  }
}

// The heading is quoted like the rows and ends in CR LF. It is shared because a list of nobody
// must be exactly this line and nothing more.
const char* const kCsvHeading =
    "\"place\",\"number\",\"name\",\"bank\",\"hands_played\",\"hands_won\",\"winning_average\",\"games\","
    "\"last_date\",\"last_date_read\",\"minutes_left\"\r\n";

// A quote inside a field is doubled and a backslash stays single, so B\" becomes B\"" here. The
// comma in Cy's name needs only the quotes around the field. The bank loses the table's thousands
// commas: 1,234,567.50 there is 1234567.50 here.
TEST_F(ReadingTest, ListAsCsvQuotesEveryField) {
  EXPECT_EQ(Run({"list", "--csv"}).out,
            std::string(kCsvHeading) +
                "\"1\",\"2\",\"Bob \"\"B\\\"\" ←]0;X• ä\",\"1234567.50\",\"20\",\"15\",\"0.750\",\"9\",\"113\","
                "\"01-13 or 11-03\",\"25\"\r\n"
                "\"2\",\"1\",\"Ann Lee\",\"500.00\",\"10\",\"4\",\"0.400\",\"3\",\"1221\",\"12-21\",\"25\"\r\n"
                "\"3\",\"4\",\"Cy, Young\",\"120.00\",\"0\",\"0\",\"0.000\",\"1\",\"1232\",\"no date\",\"25\"\r\n");
}

// A spreadsheet runs a field that begins with =, +, - or @ as a formula, quoted or not: a
// name or a date from the file that begins so gets a single quote before it.
struct CsvCase {
  const char* name;
  const char* playerName;
  // Stored in the record as it stands, so it can hold text that is no date at all.
  const char* lastDate;
  // The expected field complete with its outer quotes, since the test joins it to the rest of the
  // row unchanged.
  std::string nameField;
  std::string dateFields;  // the date as kept, and as it reads
};

// The framework finds this by the argument's type, so it has to stay in the struct's namespace.
// Without it a failing case would be printed as raw bytes and not by its name.
void PrintTo(const CsvCase& c, std::ostream* out) { *out << c.name; }

class CsvNames : public ::testing::TestWithParam<CsvCase> {};

// Only number, name and bank are given, so the 10 hands, 4 won, average 0.400 and 3 games in the
// expected row are what Record fills in. A change to its defaults breaks this row too.
TEST_P(CsvNames, NoFieldIsTakenForAFormula) {
  const CsvCase& c = GetParam();
  BbsDirectory dir;
  players::PlayerRecord record = Record({1, c.playerName, 500});
  record.lastDate.Assign(c.lastDate);
  dir.Write("KESTUSER.DAT", PlayerBytes({record}));
  const AdminResult run = RunAdminIn(dir, {"list", "--csv"});
  ASSERT_EQ(run.status, kDone) << run.err;
  EXPECT_EQ(run.out, std::string(kCsvHeading) + "\"1\",\"1\"," + c.nameField +
                         ",\"500.00\",\"10\",\"4\",\"0.400\",\"3\"," + c.dateFields + ",\"25\"\r\n");
}

// The single quote goes inside the field's double quotes, and doubling still applies: ="x",1
// becomes "'=""x"",1". Only the first character counts, so Ann=Lee-Ray stays as it is. The date
// =A1 is guarded as kept, while its reading is the plain "no date". The last argument names the
// tests, so the names must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Admin, CsvNames,
    ::testing::Values(
        CsvCase{"ACommandFormula", "=cmd|' /C calc'!A0", "1221", "\"'=cmd|' /C calc'!A0\"", "\"1221\",\"12-21\""},
        CsvCase{"APlus", "+1+2", "1221", "\"'+1+2\"", "\"1221\",\"12-21\""},
        CsvCase{"AnAt", "@SUM(A1)", "1221", "\"'@SUM(A1)\"", "\"1221\",\"12-21\""},
        CsvCase{"AMinus", "-2", "1221", "\"'-2\"", "\"1221\",\"12-21\""},
        CsvCase{"AFormulaWithQuotes", "=\"x\",1", "1221", "\"'=\"\"x\"\",1\"", "\"1221\",\"12-21\""},
        CsvCase{"AQuoteAndACommaInAName", "Bob \"B\", Jr", "1221", "\"Bob \"\"B\"\", Jr\"", "\"1221\",\"12-21\""},
        CsvCase{"ASignInsideANameStays", "Ann=Lee-Ray", "1221", "\"Ann=Lee-Ray\"", "\"1221\",\"12-21\""},
        CsvCase{"ADateThatIsAFormula", "Ann Lee", "=A1", "\"Ann Lee\"", "\"'=A1\",\"no date\""}),
    [](const ::testing::TestParamInfo<CsvCase>& param) { return param.param.name; });

// JSON escapes both the quote and the backslash, so B\" turns into B\\\". The control bytes are
// glyphs by then and need no escape. Amounts and counts are bare numbers, but last_date is a
// string, since its digits are no quantity.
TEST_F(ReadingTest, ListAsJsonEscapesTheNames) {
  EXPECT_EQ(Run({"list", "--json"}).out,
            "[\n"
            " {\"place\": 1, \"number\": 2, \"name\": \"Bob \\\"B\\\\\\\" ←]0;X• ä\", \"bank\": 1234567.50, "
            "\"hands_played\": 20, \"hands_won\": 15, \"winning_average\": 0.750, \"games\": 9, \"last_date\": \"113\", "
            "\"last_date_read\": \"01-13 or 11-03\", \"minutes_left\": 25},\n"
            " {\"place\": 2, \"number\": 1, \"name\": \"Ann Lee\", \"bank\": 500.00, \"hands_played\": 10, \"hands_won\": 4, "
            "\"winning_average\": 0.400, \"games\": 3, \"last_date\": \"1221\", \"last_date_read\": \"12-21\", "
            "\"minutes_left\": 25},\n"
            " {\"place\": 3, \"number\": 4, \"name\": \"Cy, Young\", \"bank\": 120.00, \"hands_played\": 0, \"hands_won\": 0, "
            "\"winning_average\": 0.000, \"games\": 1, \"last_date\": \"1232\", \"last_date_read\": \"no date\", "
            "\"minutes_left\": 25}\n"
            "]\n");
}

// A file of zero bytes is a valid file without players, not an error: Run still expects kDone. A
// script gets an array or a heading it can parse, never empty output.
TEST_F(ReadingTest, AnEmptyPlayerFileListsNobody) {
  dir.Write("KESTUSER.DAT", "");
  EXPECT_EQ(Run({"list", "--json"}).out, "[]\n");
  EXPECT_EQ(Run({"list", "--csv"}).out, kCsvHeading);
}

// The name is found although its case differs. Ann appears in two challenges, once on each side,
// and the wording turns with her side: "challenged" or "challenged by". The third challenge,
// between players 2 and 7, is left out.
TEST_F(ReadingTest, ShowGivesTheWholeRecordAndTheChallengesInWords) {
  EXPECT_EQ(Run({"show", "ann lee"}).out,
            "Player #1: Ann Lee\n"
            "  bank                500.00\n"
            "  minutes left        25\n"
            "  last date           1221 (12-21)\n"
            "  games               3\n"
            "  hands played        10\n"
            "  hands won           4\n"
            "  winning average     0.400\n"
            "  largest win         40.00\n"
            "  largest loss        12.50\n"
            "  challenge earnings  -7.00\n"
            "  reserved byte       0\n"
            "  record              1 of 3 in the file\n"
            "Challenges:\n"
            "  challenged Bob \"B\\\" ←]0;X• ä for 50.00, points 0 to 0: waiting for the challengee's answer, not seen yet\n"
            "  challenged by Cy, Young for 30.00, points 3 to 4: challengee won, seen by the challengee\n");
}

// The leading number is the challenge's position in the file. A player without a record is still
// listed with his number, here #7, so a challenge left behind by a missing player can be seen.
TEST_F(ReadingTest, ChallengesInWords) {
  EXPECT_EQ(Run({"challenges"}).out,
            "1. Ann Lee (#1) challenged Bob \"B\\\" ←]0;X• ä (#2) for 50.00; points 0 to 0; waiting for the "
            "challengee's answer, not seen yet\n"
            "2. Cy, Young (#4) challenged Ann Lee (#1) for 30.00; points 3 to 4; challengee won, seen by the challengee\n"
            "3. Bob \"B\\\" ←]0;X• ä (#2) challenged (no such player) (#7) for 5.00; points 0 to 0; tied, seen by both: "
            "finished\n");
}

// "Ann" is only part of a name and must not match Ann Lee, #9 is a number nobody has, and #x is no
// number. Each is a plain "not found" with nothing on standard output for a script to mistake for
// a record.
TEST_F(ReadingTest, ShowOfNobodyIsNotFound) {
  for (const char* who : {"Ann", "#9", "#x", "Dee Dee"}) {
    SCOPED_TRACE(who);
    const AdminResult run = RunAdminIn(dir, {"show", who});
    EXPECT_EQ(run.status, kNotFound);
    EXPECT_EQ(run.out, "");
  }
}

// A name in exactly the stored case wins over one that differs in case, so "ANN LEE" finds player
// 2. "ann lee" equals neither and matches both, and the command must refuse to choose.
TEST_F(ReadingTest, TwoPlayersOfOneNameInOtherCaseAreNamedByNumber) {
  dir.Write("KESTUSER.DAT", PlayerBytes({{1, "Ann Lee", 500}, {2, "ANN LEE", 10}}));
  EXPECT_EQ(Run({"show", "ANN LEE"}).out.substr(0, 19), "Player #2: ANN LEE\n");
  const AdminResult ambiguous = RunAdminIn(dir, {"show", "ann lee"});
  EXPECT_EQ(ambiguous.status, kNotFound);
  EXPECT_EQ(ambiguous.err, "kestrine-admin: 2 players are named \"ann lee\": name one by its number (#N)\n");
}

}  // namespace
}  // namespace kestrine::admin

namespace kestrine::admin {
namespace {

using namespace kestrine::admin::testing;
using kestrine::testing::BbsDirectory;

// bulletin writes the library's three files from the player file as it is, and changes nothing.
// Its average list asks for 10 hands unless told otherwise; Cy's one hand won counts only then.
struct BulletinCase {
  const char* name;
  // Added after the fixed arguments; empty for the case that pins the default.
  std::vector<std::string> options;
  int minHands;
};

void PrintTo(const BulletinCase& c, std::ostream* out) { *out << c.name; }

class BulletinCommand : public ::testing::TestWithParam<BulletinCase> {};

// The expected files are drawn by calling DrawBulletins on the same bytes. What is tested is that
// the command passes on the right players, limits, board name and time, and writes each result
// under its own file name, not how a bulletin looks.
TEST_P(BulletinCommand, WritesTheThreeBulletinsOfThePlayersIntoTheOutDirectory) {
  BbsDirectory dir;
  const std::string players =
      PlayerBytes({{1, "Ann Lee", 500, 10, 4, 3}, {2, "Bob Ray", 900, 20, 15, 9}, {3, "Cy Young", 500, 1, 1, 1}});
  dir.Write("KESTUSER.DAT", players);
  // The directory has to exist beforehand, as the command fails on a missing one.
  std::filesystem::create_directory(dir.path() / "bulletins");
  std::vector<std::string> args = {"bulletin", "--top", "5", "--out", (dir.path() / "bulletins").string()};
  args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
  const AdminResult result = RunAdminIn(dir, args);
  ASSERT_EQ(result.status, kDone) << result.err;
  // This clock has to read the same time as the one the command ran under, because the time is
  // handed to the drawing.
  FixedClock clock;
  const bulletin::Bulletins expected =
      bulletin::DrawBulletins(players::DecodePlayerFile(players), 5, GetParam().minHands, dir.BbsName(), clock.Now());
  EXPECT_EQ(dir.Read("bulletins/kestrine.ans"), expected.ansi);
  EXPECT_EQ(dir.Read("bulletins/kestrine.asc"), expected.ascii);
  EXPECT_EQ(dir.Read("bulletins/kestrine.html"), expected.html);
  EXPECT_NE(expected.ascii.find("Bob Ray"), std::string::npos);
  // Cy won his single hand, so he may show an average only when the minimum is 0 or 1. This keeps
  // the comparison above from passing with a limit that has no effect.
  EXPECT_EQ(expected.ascii.find("1 of 1 hands won") != std::string::npos, GetParam().minHands <= 1);
  EXPECT_EQ(result.out, "wrote " + (dir.path() / "bulletins" / "kestrine.ans").string() + "\nwrote " +
                            (dir.path() / "bulletins" / "kestrine.asc").string() + "\nwrote " +
                            (dir.path() / "bulletins" / "kestrine.html").string() + "\n");
  EXPECT_EQ(dir.Read("KESTUSER.DAT"), players);
}

// A minimum of 15 lies between Ann's 10 hands and Bob's 20.
INSTANTIATE_TEST_SUITE_P(
    Admin, BulletinCommand,
    ::testing::Values(BulletinCase{"TenHandsByDefault", {}, 10},
                      BulletinCase{"MinHandsZeroKeepsEveryoneWhoHasPlayed", {"--min-hands", "0"}, 0},
                      BulletinCase{"MinHandsAsGiven", {"--min-hands", "15"}, 15}),
    [](const ::testing::TestParamInfo<BulletinCase>& param) { return param.param.name; });

// The message has to name the directory, so that the sysop can see which path was wrong.
TEST(BulletinCommand, AnOutDirectoryThatCannotBeWrittenIsAFailure) {
  BbsDirectory dir;
  const AdminResult result = RunAdminIn(dir, {"bulletin", "--out", (dir.path() / "missing").string()});
  EXPECT_EQ(result.status, kCannotRead);
  EXPECT_NE(result.err.find("missing"), std::string::npos) << result.err;
}

}  // namespace
}  // namespace kestrine::admin
