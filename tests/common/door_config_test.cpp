/*
 * Checks the door's configuration in both directions: lines parsed into a DoorConfig, a sysop's
 * answers formatted into lines, and both again through a file on disk. Parsing tests mostly start
 * from five good lines and change or add what they are about, so a failure points at one rule. The
 * directions are not exact inverses: formatting turns the directory's last backslash into a blank,
 * which parsing keeps, and parsing adds a blank to a locked speed. The file tests add what lines
 * in memory cannot show: the spelling of the file's name, its line ends and its end-of-file mark.
 */
#include "common/door_config.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/support/real_files.h"

namespace kestrine {
namespace {

using Lines = std::vector<std::string>;

// Five lines fill the fields but do not lock the port, which takes a sixth. The blank that ends
// the second stands where a typed backslash was.
const Lines kFiveLines = {"Night Owl BBS", "C:\\BBS ", "COM 1", "LIMIT 30", "500"};

// The lines come by value, so the shared five stay unchanged for the next test. The index must be
// below their count, as nothing checks it.
Lines WithLine(std::size_t index, std::string text, Lines lines = kFiveLines) {
  lines[index] = std::move(text);
  return lines;
}

TEST(DailyLimitFromLine, ReadsOnlyTheSeventhAndEighthCharacters) {
  // Two characters at most make the number: "LIMIT 120" gives "12" and "LIMIT 030" gives "03", so
  // 3. They are read by Pascal's rule for integers, where $F is hexadecimal 15, and one bad
  // character, as in "9x", makes the whole 0.
  const std::pair<std::string, int16_t> cases[] = {
      {"LIMIT 30", 30},   {"LIMIT 5", 5},     {"LIMIT 120", 12}, {"LIMIT 030", 3},
      {"LIMIT  5", 5},    // a leading blank is skipped
      {"LIMIT 5 ", 0},    // a trailing one is not
      {"XXXXXX45", 45},   // the first six characters are not looked at
      {"LIMIT -5", -5},   {"LIMIT $F", 15},   {"LIMIT ", 0},     {"LIMIT", 0},
      {"", 0},            {"LIMIT ab", 0},    {"LIMIT 9x", 0},
  };
  for (const auto& [line, limit] : cases) {
    SCOPED_TRACE(line);
    EXPECT_EQ(DailyLimitFromLine(line), limit);
  }
}

TEST(ParseDoorConfig, TakesFiveLinesAsTheyStand) {
  // Blanks at either end stay in the texts, yet the money's number skips a leading one: " 500" is
  // worth 500. The limit's line is kept whole although only its "12" counts.
  DoorConfig config = ParseDoorConfig({"  Night Owl  ", "C:\\BBS ", "COM  1", "LIMIT 120", " 500"});
  EXPECT_EQ(config.bbsName, "  Night Owl  ");
  EXPECT_EQ(config.dropFileDir, "C:\\BBS ");
  EXPECT_EQ(config.portLine, "COM  1");
  EXPECT_EQ(config.limitLine, "LIMIT 120");
  EXPECT_EQ(config.dailyLimit, 12);
  EXPECT_EQ(config.startingMoneyText, " 500");
  EXPECT_EQ(config.startingMoney.Value(), 500.0);
  EXPECT_FALSE(config.locked);
  EXPECT_EQ(config.lockedSpeedText, "");
}

TEST(ParseDoorConfig, ReadsTheStartingMoneyByTheDecimalRule) {
  // Text that is not a number to its last character is worth 0, so the blank in "500 " is enough
  // to lose the money. A number too large for a Real48, as 1e300 is, becomes the largest one
  // instead of failing.
  const std::pair<std::string, double> cases[] = {
      {"500", 500.0}, {"500.50", 500.5}, {"1e3", 1000.0}, {"-20", -20.0},
      {"500 ", 0.0},  {"$500", 0.0},     {"", 0.0},       {"five hundred", 0.0},
      {"1e300", Real48::Largest().Value()},
  };
  for (const auto& [text, money] : cases) {
    SCOPED_TRACE(text);
    DoorConfig config = ParseDoorConfig(WithLine(4, text));
    EXPECT_EQ(config.startingMoney.Value(), money);
    // The text is kept even where its value came out as 0.
    EXPECT_EQ(config.startingMoneyText, text);
  }
}

TEST(ParseDoorConfig, ASixthLineLocksThePort) {
  // Five characters of prefix and 250 digits make 255, the most a line keeps. A speed is what
  // follows the first five characters with a blank added, so "LOCK 19200" gives "19200 ", but here
  // the added blank falls off the end.
  const std::string fullLine = "LOCK " + std::string(250, '9');
  const struct {
    const char* name;
    std::string sixth;
    std::string speed;
  } cases[] = {
      {"the usual line", "LOCK 19200", "19200 "},
      {"an empty line", "", ""},
      {"shorter than the prefix", "LOK", ""},
      {"any five characters go", "ABCDE9600", "9600 "},
      {"blanks stay", "LOCK  38400 ", " 38400  "},
      {"a full line has no room for the blank", fullLine, std::string(250, '9')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Lines lines = kFiveLines;
    lines.push_back(c.sixth);
    DoorConfig config = ParseDoorConfig(lines);
    // That the line is there is what locks the port; an empty one does it too, with no speed.
    EXPECT_TRUE(config.locked);
    EXPECT_EQ(config.lockedSpeedText, c.speed);
  }
}

TEST(ParseDoorConfig, IgnoresLinesAfterTheSixth) {
  Lines lines = kFiveLines;
  // These become lines six to eight; the speed must come from the first of them alone.
  lines.insert(lines.end(), {"LOCK 2400", "LOCK 9600", "junk"});
  DoorConfig config = ParseDoorConfig(lines);
  EXPECT_TRUE(config.locked);
  EXPECT_EQ(config.lockedSpeedText, "2400 ");
}

TEST(ParseDoorConfig, MissingLinesAreEmpty) {
  // Fewer than five lines must not be read past their end: missing texts are empty and missing
  // numbers 0.
  DoorConfig none = ParseDoorConfig({});
  EXPECT_EQ(none.bbsName, "");
  EXPECT_EQ(none.portLine, "");
  EXPECT_EQ(none.dailyLimit, 0);
  EXPECT_EQ(none.startingMoney.Value(), 0.0);
  EXPECT_FALSE(none.locked);

  DoorConfig two = ParseDoorConfig({"Night Owl BBS", "C:\\BBS "});
  EXPECT_EQ(two.bbsName, "Night Owl BBS");
  EXPECT_EQ(two.dropFileDir, "C:\\BBS ");
  EXPECT_EQ(two.limitLine, "");
  EXPECT_EQ(two.startingMoneyText, "");
}

TEST(ParseDoorConfig, CutsLinesToTheirLength) {
  // The 45 characters beyond 255 are dropped without an error.
  DoorConfig config = ParseDoorConfig(WithLine(0, std::string(300, 'N')));
  EXPECT_EQ(config.bbsName, std::string(255, 'N'));
}

SetupAnswers TypicalAnswers() {
  // No locked speed is set, which gives a file of five lines; a test that wants the sixth sets it.
  SetupAnswers answers;
  answers.bbsName = "Night Owl BBS";
  answers.dropFileDir = "C:\\BBS\\";
  answers.port = "1";
  answers.limit = "30";
  answers.startingMoney = "500";
  return answers;
}

TEST(FormatDoorConfig, WritesTheLinesAsTyped) {
  SetupAnswers answers = TypicalAnswers();
  EXPECT_EQ(FormatDoorConfig(answers), "Night Owl BBS\r\nC:\\BBS \r\nCOM 1\r\nLIMIT 30\r\n500\r\n");
  answers.lockedSpeed = "19200";
  EXPECT_EQ(FormatDoorConfig(answers), "Night Owl BBS\r\nC:\\BBS \r\nCOM 1\r\nLIMIT 30\r\n500\r\nLOCK 19200\r\n");
}

TEST(FormatDoorConfig, ChangesOnlyTheDirectorysLastBackslash) {
  // One backslash at most is changed, and only as the very last character: of two at the end the
  // first stays, and one followed by a blank is left alone.
  const std::pair<std::string, std::string> cases[] = {
      {"C:\\BBS\\", "C:\\BBS "}, {"C:\\BBS", "C:\\BBS"}, {"C:\\\\", "C:\\ "},
      {"\\", " "},               {"", ""},               {"C:\\BBS\\ ", "C:\\BBS\\ "},
  };
  for (const auto& [typed, written] : cases) {
    SCOPED_TRACE(typed);
    SetupAnswers answers = TypicalAnswers();
    answers.dropFileDir = typed;
    answers.bbsName = " " + typed + "\\";  // other answers keep their backslashes and blanks
    answers.port = " 1";
    // The port's own blank follows the one after COM, hence two of them.
    std::string expected = " " + typed + "\\\r\n" + written + "\r\nCOM  1\r\nLIMIT 30\r\n500\r\n";
    EXPECT_EQ(FormatDoorConfig(answers), expected);
  }
}

class DoorConfigFileTest : public ::testing::Test {
 protected:
  testing::TempDir dir;
};

TEST_F(DoorConfigFileTest, ReadsTheFileInAnyCaseAndAnyLineEnds) {
  // The lines end in turn with a line feed, a carriage return, both, and nothing at the end of the
  // file. The 300 digits are cut to 255 and the rest must not spill into the next line, or the
  // limit would be lost.
  dir.Write("KESTRINE.DAT", "Night Owl BBS\nC:\\BBS \r" + std::string(300, '1') + "\r\nLIMIT 45\r\n500\r\nLOCK 2400");
  Result<DoorConfig> config = ReadDoorConfig(::kestrine::testing::RealFiles(), dir.path());
  ASSERT_TRUE(config.ok());
  EXPECT_EQ(config->bbsName, "Night Owl BBS");
  EXPECT_EQ(config->dropFileDir, "C:\\BBS ");
  EXPECT_EQ(config->portLine, std::string(255, '1'));
  EXPECT_EQ(config->dailyLimit, 45);
  EXPECT_EQ(config->startingMoney.Value(), 500.0);
  EXPECT_TRUE(config->locked);
  EXPECT_EQ(config->lockedSpeedText, "2400 ");
}

TEST_F(DoorConfigFileTest, FiveLinesWithTheirEndsAreNotLocked) {
  // The DOS end-of-file character after the fifth line's end is not a sixth line, so the port
  // stays unlocked.
  dir.Write("kestrine.dat", "A\r\nB\r\nCOM 2\r\nLIMIT 30\r\n500\r\n\x1A");
  ASSERT_TRUE(ReadDoorConfig(::kestrine::testing::RealFiles(), dir.path()).ok());
  EXPECT_FALSE(ReadDoorConfig(::kestrine::testing::RealFiles(), dir.path())->locked);
  // One more line end makes an empty sixth line, and that locks.
  dir.Write("kestrine.dat", "A\r\nB\r\nCOM 2\r\nLIMIT 30\r\n500\r\n\r\n");
  EXPECT_TRUE(ReadDoorConfig(::kestrine::testing::RealFiles(), dir.path())->locked);
  EXPECT_EQ(ReadDoorConfig(::kestrine::testing::RealFiles(), dir.path())->lockedSpeedText, "");
}

TEST_F(DoorConfigFileTest, NoValueWithoutAFile) {
  // A missing file is told as an error, unlike an empty list of lines, which parses to empty
  // fields.
  EXPECT_EQ(ReadDoorConfig(::kestrine::testing::RealFiles(), dir.path()).status().code(), StatusCode::NotFound);
}

TEST_F(DoorConfigFileTest, WritingReplacesTheFileUnderItsOwnSpelling) {
  dir.Write("Kestrine.Dat", "old\r\n");
  SetupAnswers answers = TypicalAnswers();
  answers.lockedSpeed = "9600";
  ASSERT_TRUE(WriteDoorConfig(::kestrine::testing::RealFiles(), dir.path(), answers).ok());
  EXPECT_EQ(dir.Read("Kestrine.Dat"), FormatDoorConfig(answers));
  // Where names differ by case, a second file in lower case would leave two configurations side by
  // side.
  EXPECT_FALSE(std::filesystem::exists(dir / "kestrine.dat"));

  DoorConfig config = *ReadDoorConfig(::kestrine::testing::RealFiles(), dir.path());
  EXPECT_EQ(config.bbsName, "Night Owl BBS");
  EXPECT_EQ(config.dropFileDir, "C:\\BBS ");
  EXPECT_EQ(config.portLine, "COM 1");
  EXPECT_EQ(config.dailyLimit, 30);
  EXPECT_EQ(config.startingMoney.Value(), 500.0);
  // Typed as "9600", the speed comes back with the blank that parsing adds.
  EXPECT_EQ(config.lockedSpeedText, "9600 ");
}

TEST_F(DoorConfigFileTest, WritingCreatesTheFileInLowerCase) {
  ASSERT_TRUE(WriteDoorConfig(::kestrine::testing::RealFiles(), dir.path(), TypicalAnswers()).ok());
  EXPECT_EQ(dir.Read("kestrine.dat"), FormatDoorConfig(TypicalAnswers()));
  EXPECT_FALSE(WriteDoorConfig(::kestrine::testing::RealFiles(), dir / "missing", TypicalAnswers()).ok());
}

}  // namespace
}  // namespace kestrine
