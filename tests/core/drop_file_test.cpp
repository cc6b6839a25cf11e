/*
 * Checks how ParseDropFile reads the speed, the caller's name and the minutes out of a
 * DORINFO1.DEF, without touching a disk. Nearly every test builds its lines with DropLines, varies
 * one value and compares the parsed fields, while the configuration supplies the day's limit and
 * the locked speed. Unreadable or absent lines are expected to give plain values such as 0, not a
 * failure.
 */
#include "door/core/drop_file.h"

#include <gtest/gtest.h>

namespace kestrine::core {
namespace {

std::vector<std::string> DropLines(const std::string& speedLine, const std::string& first, const std::string& last,
                                   const std::string& minutes) {
  return {"BBS", "SYS", "OP", "COM1", speedLine, "0", first, last, "TOWN", "1", "100", minutes};
}

struct SpeedCase {
  // Ends up in the test's name, where GoogleTest takes only letters, digits and underscores, and
  // no duplicates.
  const char* name;
  const char* speedLine;
  // 0 where no speed can be read.
  uint16_t speed;
};

// GoogleTest finds this by argument-dependent lookup; without it a failure would show the struct
// as raw bytes.
void PrintTo(const SpeedCase& c, std::ostream* os) { *os << c.name; }

class DropSpeedTest : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(DropSpeedTest, TakesTheDigitsBeforeTheFirstBlank) {
  DropFile drop = ParseDropFile(DropLines(GetParam().speedLine, "A", "B", "10"), DoorConfig{});
  EXPECT_EQ(drop.speed, GetParam().speed);
}

// 38400 is past a signed 16-bit number's 32767 but fits the unsigned field. With no blank,
// "57600BAUD" is taken whole and is no number, hence 0.
INSTANTIATE_TEST_SUITE_P(SpeedLines, DropSpeedTest,
                         ::testing::Values(SpeedCase{"Usual", "2400 BAUD,N,8,1", 2400},
                                           SpeedCase{"AboveSixteenBits", "38400 BAUD,N,8,1", 38400},
                                           SpeedCase{"DigitsAlone", "9600", 9600},
                                           SpeedCase{"WordFirst", "BAUD 2400", 0}, SpeedCase{"Empty", "", 0},
                                           SpeedCase{"NoBlankAfterTheDigits", "57600BAUD", 0}),
                         [](const ::testing::TestParamInfo<SpeedCase>& param) { return std::string(param.param.name); });

// A locked port: the configuration's sixth line stands for the drop file's speed line,
// cut to the drop file's 12 characters, and the speed is read from it the same way.
struct LockedCase {
  const char* name;
  const char* lockedSpeedText;  // as the configuration holds it
  const char* speedText;
  uint16_t speed;
};

void PrintTo(const LockedCase& c, std::ostream* os) { *os << c.name; }

class LockedSpeedTest : public ::testing::TestWithParam<LockedCase> {};

TEST_P(LockedSpeedTest, TheConfigurationsLineReplacesTheDropFilesLine) {
  DoorConfig config;
  config.locked = true;
  config.lockedSpeedText = GetParam().lockedSpeedText;
  // The file's own 2400 is in no expected result, so it would show if the lock were ignored.
  DropFile drop = ParseDropFile(DropLines("2400 BAUD,N,8,1", "A", "B", "10"), config);
  EXPECT_EQ(drop.speedText, GetParam().speedText);
  EXPECT_EQ(drop.speed, GetParam().speed);
}

INSTANTIATE_TEST_SUITE_P(
    LockedLines, LockedSpeedTest,
    ::testing::Values(LockedCase{"Usual", "19200 ", "19200 ", 19200},
                      LockedCase{"CutTo12", "38400 BAUD,N,8,1 ", "38400 BAUD,N", 38400},
                      // Twelve digits are no speed the door can read.
                      LockedCase{"LongDigitsCutTo12", "1234567890123456 ", "123456789012", 0},
                      // An empty sixth line still locks: no speed at all, not the BBS's.
                      LockedCase{"Empty", "", "", 0}),
    [](const ::testing::TestParamInfo<LockedCase>& param) { return std::string(param.param.name); });

TEST(DropFile, NameAndMinutes) {
  DoorConfig config;
  // Minutes above the limit are replaced by it, so it must exceed 45 for the file's count to show.
  config.dailyLimit = 60;
  DropFile drop = ParseDropFile(DropLines("2400", "JOHN", "SMITH", "45"), config);
  EXPECT_EQ(drop.callerName, "JOHN SMITH");
  EXPECT_EQ(drop.bbsMinutes, 45);
}

TEST(DropFile, EmptyLastNameLeavesOneBlank) {
  DropFile drop = ParseDropFile(DropLines("2400", "JOHN", "", "45"), DoorConfig{});
  EXPECT_EQ(drop.callerName, "JOHN ");
}

// 30 letters, the blank and 5 of the 10 last-name letters make 36.
TEST(DropFile, LongNamesAreCutTo36WithTheLastNameShortened) {
  DropFile drop = ParseDropFile(DropLines("2400", std::string(30, 'F'), std::string(10, 'L'), "45"), DoorConfig{});
  EXPECT_EQ(drop.callerName, std::string(30, 'F') + " " + std::string(5, 'L'));
}

TEST(DropFile, ShortFileGivesEmptyValues) {
  DropFile drop = ParseDropFile({"BBS", "SYS"}, DoorConfig{});
  EXPECT_EQ(drop.speed, 0);
  EXPECT_EQ(drop.bbsMinutes, 0);
  // Two empty names still get the blank that joins them.
  EXPECT_EQ(drop.callerName, " ");
}

TEST(DropFile, MinutesThatDoNotReadGiveZero) {
  EXPECT_EQ(ParseDropFile(DropLines("2400", "A", "B", "lots"), DoorConfig{}).bbsMinutes, 0);
  EXPECT_EQ(ParseDropFile(DropLines("2400", "A", "B", "-5"), DoorConfig{}).bbsMinutes, -5);
  EXPECT_EQ(ParseDropFile(DropLines("2400", "A", "B", "45 "), DoorConfig{}).bbsMinutes, 0);
}

}  // namespace
}  // namespace kestrine::core
