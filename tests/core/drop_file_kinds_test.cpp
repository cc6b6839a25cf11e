// What the three kinds of drop file give beyond the samples: the alias a sysop may choose, the
// minutes by the same rules in every kind and the speed a local or telnet call reads as.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/text_file.h"
#include "door/core/drop_file.h"
#include "tests/core/drop_samples.h"

namespace kestrine::core {
namespace {

std::vector<std::string> Lines(std::string_view text) { return SplitTextLines(text, 255); }

// The sample with line number (from 1) replaced, or the file cut before it (none).
std::vector<std::string> WithLine(std::string_view sample, std::size_t number, std::optional<std::string> line) {
  std::vector<std::string> lines = Lines(sample);
  if (!line) {
    lines.resize(number - 1);
  } else {
    lines.at(number - 1) = *line;
  }
  return lines;
}

struct NameCase {
  const char* name;
  std::vector<std::string> lines;
  DropNameRule rule;
  const char* callerName;
  const char* nameLines;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class DropNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(DropNameTest, TakesTheNameTheSettingChooses) {
  const DropFile drop = ParseDropFile(GetParam().lines, DoorConfig{}, GetParam().rule);
  EXPECT_EQ(drop.callerName, GetParam().callerName);
  EXPECT_EQ(drop.nameLines, GetParam().nameLines);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DropNameTest,
    ::testing::Values(
        // An alias of one word stands as a DORINFO1.DEF's first name alone does.
        NameCase{"Door32Alias", Lines(testing::kEnigmaDoor32), DropNameRule::Alias, "Nightjar ", "line 7"},
        NameCase{"Door32RealName", Lines(testing::kEnigmaDoor32), DropNameRule::RealName, "John Smith", "line 6"},
        NameCase{"Door32EmptyAliasGivesTheRealName", WithLine(testing::kEnigmaDoor32, 7, ""), DropNameRule::Alias,
                 "John Smith", "lines 7 and 6"},
        NameCase{"Door32BlankAliasGivesTheRealName", WithLine(testing::kEnigmaDoor32, 7, "   "), DropNameRule::Alias,
                 "John Smith", "lines 7 and 6"},
        NameCase{"Door32AliasOfTwoWords", WithLine(testing::kEnigmaDoor32, 7, "Night Jar"), DropNameRule::Alias,
                 "Night Jar", "line 7"},
        NameCase{"DoorSys52Alias", Lines(testing::kDoorSys52), DropNameRule::Alias, "Kite ", "line 36"},
        NameCase{"DoorSys52RealName", Lines(testing::kDoorSys52), DropNameRule::RealName, "Ann Lee", "line 10"},
        // The first form ends before any alias: the real name it is.
        NameCase{"DoorSys31HasNoAlias", Lines(testing::kDoorSys31), DropNameRule::Alias, "BOB STONE", "line 10"},
        NameCase{"DorinfoHasNoAlias", Lines(testing::kSynchronetDorinfo), DropNameRule::Alias, "JOHN SMITH",
                 "lines 7 and 8"},
        // Cut to 36 as DORINFO1.DEF's name is, the last name shortened.
        NameCase{"LongNameCutTo36",
                 WithLine(testing::kMysticDoor32, 6, std::string(30, 'F') + " " + std::string(10, 'L')),
                 DropNameRule::RealName, "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFF LLLLL", "line 6"}),
    [](const ::testing::TestParamInfo<NameCase>& param) { return std::string(param.param.name); });

TEST(DropName, TheNameIsSplitAtItsFirstBlank) {
  const DropFile drop = ParseDropFile(Lines(testing::kMysticDoor32), DoorConfig{}, DropNameRule::RealName);
  EXPECT_EQ(drop.firstName, "Jane");
  EXPECT_EQ(drop.lastName, "Q Doe");
}

TEST(DropName, TheLogSaysWhichLinesWereBlank) {
  DropFile drop;
  drop.nameLines = "line 6";
  EXPECT_EQ(BlankNameText(drop), "line 6 is blank");
  drop.nameLines = "lines 7 and 8";
  EXPECT_EQ(BlankNameText(drop), "lines 7 and 8 are blank");
}

// The minutes of DOOR32.SYS (line 9) and DOOR.SYS (line 19) by DORINFO1.DEF's rules.
constexpr int16_t kLimit = 30;

struct MinutesCase {
  const char* name;
  std::optional<std::string> line;  // none: the file ends before it
  int16_t minutes;
};

void PrintTo(const MinutesCase& c, std::ostream* os) { *os << c.name; }

struct KindLayout {
  const char* name;
  std::string_view sample;
  std::size_t minutesLine;
};

const KindLayout kMinutesLayouts[] = {{"Door32", testing::kEnigmaDoor32, 9},
                                      {"DoorSys52", testing::kDoorSys52, 19},
                                      {"DoorSys31", testing::kDoorSys31, 19}};

const MinutesCase kMinutesCases[] = {{"NoLimitMark", "65535", kLimit},
                                     {"FiveDigits", "99999", kLimit},
                                     {"OnePastSixteenBits", "32768", kLimit},
                                     {"MoreThanThirtyTwoBits", "99999999999", kLimit},
                                     {"MissingLine", std::nullopt, kLimit},
                                     {"Usual", "20", 20},
                                     {"None", "0", 0},
                                     {"NoNumber", "lots", 0},
                                     {"Negative", "-5", -5},
                                     {"EmptyLine", "", 0}};

class DropMinutesTest : public ::testing::TestWithParam<std::tuple<KindLayout, MinutesCase>> {};

TEST_P(DropMinutesTest, StayWithinTheDaysLimitAsInEveryKind) {
  const auto& [layout, c] = GetParam();
  DoorConfig config;
  config.dailyLimit = kLimit;
  const std::vector<std::string> lines = WithLine(layout.sample, layout.minutesLine, c.line);
  const DropFile drop = ParseDropFile(lines, config);
  EXPECT_EQ(drop.kind, ParseDropFile(Lines(layout.sample), config).kind) << "a short file keeps its kind";
  EXPECT_EQ(drop.bbsMinutes, c.minutes);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DropMinutesTest,
                         ::testing::Combine(::testing::ValuesIn(kMinutesLayouts), ::testing::ValuesIn(kMinutesCases)),
                         [](const ::testing::TestParamInfo<std::tuple<KindLayout, MinutesCase>>& param) {
                           return std::string(std::get<0>(param.param).name) + "_" + std::get<1>(param.param).name;
                         });

// A speed of 0, the BBS's word for a local or telnet call, in each kind's speed line.
struct SpeedLayout {
  const char* name;
  std::string_view sample;
  std::size_t speedLine;
  const char* zero;  // how the kind writes it
};

const SpeedLayout kSpeedLayouts[] = {{"Dorinfo", testing::kSynchronetDorinfo, 5, "0 BAUD,N,8,1"},
                                     {"Door32", testing::kEnigmaDoor32, 3, "0"},
                                     {"DoorSys", testing::kDoorSys52, 2, "0"}};

class ZeroSpeedTest : public ::testing::TestWithParam<SpeedLayout> {};

TEST_P(ZeroSpeedTest, RunsAtTheStandardSpeedOrTheLockedOne) {
  const std::vector<std::string> lines = WithLine(GetParam().sample, GetParam().speedLine, GetParam().zero);
  EXPECT_EQ(ParseDropFile(lines, DoorConfig{}).speed, kStandardSpeed);
  DoorConfig locked;
  locked.locked = true;
  locked.lockedSpeedText = "19200 ";
  EXPECT_EQ(ParseDropFile(lines, locked).speed, 19200);
  EXPECT_EQ(ParseDropFile(lines, locked).speedText, "19200 ");
}

// Only a number that is 0 says so: text that is no number stays no speed, as it always was,
// and 65536, whose low 16 bits are 0, is no 0 either.
TEST_P(ZeroSpeedTest, OnlyAZeroReadsAsTheStandardSpeed) {
  for (const char* line : {"BAUD", "", "65536"}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(ParseDropFile(WithLine(GetParam().sample, GetParam().speedLine, line), DoorConfig{}).speed, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ZeroSpeedTest, ::testing::ValuesIn(kSpeedLayouts),
                         [](const ::testing::TestParamInfo<SpeedLayout>& param) {
                           return std::string(param.param.name);
                         });

// The caller's ANSI: only the kind's own word for none takes it away.
struct AnsiCase {
  const char* name;
  std::vector<std::string> lines;
  bool ansi;
};

void PrintTo(const AnsiCase& c, std::ostream* os) { *os << c.name; }

class DropAnsiTest : public ::testing::TestWithParam<AnsiCase> {};

TEST_P(DropAnsiTest, IsTakenFromTheKindsLine) {
  EXPECT_EQ(ParseDropFile(GetParam().lines, DoorConfig{}).ansi, GetParam().ansi);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, DropAnsiTest,
    ::testing::Values(AnsiCase{"DorinfoGraphicsOff", WithLine(testing::kSynchronetDorinfo, 10, "0"), false},
                      AnsiCase{"DorinfoGraphicsOn", WithLine(testing::kSynchronetDorinfo, 10, "1"), true},
                      AnsiCase{"DorinfoAvatar", WithLine(testing::kSynchronetDorinfo, 10, "2"), true},
                      // A file that ends before the line leaves what the door always took.
                      AnsiCase{"DorinfoWithoutTheLine", WithLine(testing::kSynchronetDorinfo, 10, std::nullopt), true},
                      AnsiCase{"Door32Ascii", WithLine(testing::kEnigmaDoor32, 10, "0"), false},
                      AnsiCase{"Door32Rip", WithLine(testing::kEnigmaDoor32, 10, "3"), true},
                      AnsiCase{"DoorSysLowerCaseNg", WithLine(testing::kDoorSys52, 20, "ng"), false},
                      AnsiCase{"DoorSysSevenBitCaller", WithLine(testing::kDoorSys52, 20, "7E"), true},
                      AnsiCase{"DoorSysRip", WithLine(testing::kDoorSys52, 20, "RIP"), true}),
    [](const ::testing::TestParamInfo<AnsiCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace kestrine::core
