/*
 * Checks how the text of KESTRINE.INI becomes settings, and how one key is rewritten in that text.
 * ParseSettings and WithSetting take strings from tables; ReadSettings takes a temporary
 * directory, because finding the file and failing to open it depend on real files. Two rules run
 * through the cases: the last line of a key counts, and a line that cannot be used is told as a
 * problem while the reading goes on.
 */
#include "common/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/real_files.h"
#include "tests/support/temp_dir.h"

namespace kestrine {
namespace {

// The three settings are what holds after the whole text is read, so a key the text leaves out is
// expected at its default.
struct LineCase {
  const char* name;
  std::string text;
  HangUpRule hangUp;
  BbsTimeRule bbsTime;
  int averageMinHands;
  std::vector<std::string> problems;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class SettingsLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(SettingsLines, AreReadOrToldAndTheDefaultKept) {
  const SettingsRead read = ParseSettings(GetParam().text);
  EXPECT_EQ(read.settings.hangUp, GetParam().hangUp);
  EXPECT_EQ(read.settings.bbsTime, GetParam().bbsTime);
  EXPECT_EQ(read.settings.averageMinHands, GetParam().averageMinHands);
  // The problems must agree in number, order and wording, so a line told twice fails too.
  EXPECT_EQ(read.problems, GetParam().problems);
}

constexpr auto kAsSpecified = HangUpRule::AsSpecified;
constexpr auto kSettles = HangUpRule::Settles;
constexpr auto kTheDay = BbsTimeRule::TheDay;
constexpr auto kThisCall = BbsTimeRule::ThisCall;

// A wrong value does not fall back on an earlier good line: settles followed by maybe ends at
// as-specified, the default. AverageMinHands accepts 0 to 65535, so 70000, -1 and 5x each give a
// problem, numbered by line from 1.
INSTANTIATE_TEST_SUITE_P(
    Files, SettingsLines,
    ::testing::Values(
        LineCase{"Empty", "", kAsSpecified, kTheDay, 0, {}},
        LineCase{"TheFairValues", "HangUp = settles\nBbsTime = this-call\nAverageMinHands = 10\n", kSettles, kThisCall,
                 10, {}},
        LineCase{"AnyLetterCaseBlanksCommentsAndDosLineEnds",
                 "# the fair choices\r\n  hangup=SETTLES   # a caller's drop counts\r\n\r\nBBSTIME\t= This-Call\r\n",
                 kSettles, kThisCall, 0, {}},
        LineCase{"TheLastLineOfAKeyCounts", "HangUp = settles\nHangUp = as-specified", kAsSpecified, kTheDay, 0, {}},
        LineCase{"AnUnknownKey", "HangUp = settles\nColours = many\n", kSettles, kTheDay, 0,
                 {"KESTRINE.INI line 2: no key is named \"Colours\"; ignored"}},
        LineCase{"AWrongValue", "HangUp = settles\nBbsTime = tomorrow\n", kSettles, kTheDay, 0,
                 {"KESTRINE.INI line 2: BbsTime takes this-call or the-day, not \"tomorrow\"; the-day is used"}},
        LineCase{"AWrongValueUndoesAnEarlierGoodOne", "HangUp = settles\nHangUp = maybe\n", kAsSpecified, kTheDay, 0,
                 {"KESTRINE.INI line 2: HangUp takes settles or as-specified, not \"maybe\"; as-specified is used"}},
        LineCase{"ANumberOutOfRange", "AverageMinHands = 70000\nAverageMinHands = -1\nAverageMinHands = 5x\n",
                 kAsSpecified, kTheDay, 0,
                 {"KESTRINE.INI line 1: AverageMinHands takes a whole number from 0 to 65535, not \"70000\"; 0 is used",
                  "KESTRINE.INI line 2: AverageMinHands takes a whole number from 0 to 65535, not \"-1\"; 0 is used",
                  "KESTRINE.INI line 3: AverageMinHands takes a whole number from 0 to 65535, not \"5x\"; 0 is used"}},
        LineCase{"NoEqualsSign", "HangUp settles\n", kAsSpecified, kTheDay, 0,
                 {"KESTRINE.INI line 1: \"HangUp settles\" is no Key = Value; ignored"}}),
    [](const ::testing::TestParamInfo<LineCase>& c) { return std::string(c.param.name); });

// kestrine-admin shows where each value comes from by these.
TEST(SettingsFile, TellsWhichKeysTheFileGivesAndHowItWritesThem) {
  // The entries of given stand in the order of SettingKeys(), so the sizes are compared before any
  // indexing. SETTLES keeps the file's letters, while the wrong second BbsTime line takes back the
  // this-call before it.
  const SettingsRead read = ParseSettings("hangup = SETTLES\nBbsTime = this-call\nBbsTime = soon\n");
  ASSERT_EQ(read.given.size(), SettingKeys().size());
  EXPECT_EQ(read.given[0], "SETTLES");
  EXPECT_EQ(read.given[1], std::nullopt) << "a wrong last line leaves the default";
  EXPECT_EQ(read.given[2], std::nullopt) << "no line";
}

TEST(SettingsFile, AMissingFileIsEveryDefaultAndNoProblem) {
  testing::TempDir dir;
  const SettingsRead read = ReadSettings(testing::RealFiles(), dir.path());
  // Absence is told by present alone, unlike a file that is there but cannot be read, which adds a
  // problem.
  EXPECT_FALSE(read.present);
  EXPECT_TRUE(read.problems.empty());
  EXPECT_EQ(read.settings.hangUp, HangUpRule::AsSpecified);
}

TEST(SettingsFile, IsFoundInAnyCaseAndOneThatCannotBeReadIsTold) {
  testing::TempDir dir;
  dir.Write("Kestrine.Ini", "HangUp = settles\n");
  EXPECT_EQ(ReadSettings(testing::RealFiles(), dir.path()).settings.hangUp, HangUpRule::Settles);
  // The first file goes before the directory is made, or two names would match when letter case is
  // ignored. A directory brings out the failure without relying on permissions, which would not
  // stop a test run as root.
  std::filesystem::remove(dir / "Kestrine.Ini");
  std::filesystem::create_directory(dir / "KESTRINE.INI");
  const SettingsRead read = ReadSettings(testing::RealFiles(), dir.path());
  EXPECT_EQ(read.settings.hangUp, HangUpRule::AsSpecified);
  ASSERT_EQ(read.problems.size(), 1u);
  EXPECT_EQ(read.problems[0], "the settings cannot be read (" + (dir / "KESTRINE.INI").string() +
                                  ": open: Is a directory); every key has its default");
}

struct ChangeCase {
  const char* name;
  std::string before;
  const char* key;
  const char* value;
  std::string after;
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class SettingChange : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(SettingChange, TouchesOnlyTheKeysLine) {
  // The lookup must ignore letter case for the bbstime row, and a null result has to end the test
  // before the key is dereferenced.
  const SettingKey* key = FindSettingKey(GetParam().key);
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(WithSetting(GetParam().before, *key, GetParam().value), GetParam().after);
}

// A replaced line keeps its spelling of the key and its comment, though the three blanks before
// the comment become two. Of two HangUp lines the last is changed, since it is the one that counts
// on reading. A missing key is appended with the file's own kind of line end; if the last line has
// none, one is added first.
INSTANTIATE_TEST_SUITE_P(
    Files, SettingChange,
    ::testing::Values(
        ChangeCase{"ReplacedWithItsComment", "# top\nhangup = as-specified   # why\nBbsTime = the-day\n", "HangUp",
                   "settles", "# top\nhangup = settles  # why\nBbsTime = the-day\n"},
        ChangeCase{"DosLineEndsKept", "HangUp = settles\r\nBbsTime = the-day\r\n", "bbstime", "this-call",
                   "HangUp = settles\r\nBbsTime = this-call\r\n"},
        ChangeCase{"AddedWhenMissing", "HangUp = settles", "AverageMinHands", "10",
                   "HangUp = settles\nAverageMinHands = 10\n"},
        ChangeCase{"AddedWithDosLineEnds", "# mine\r\nHangUp = settles\r\n", "BbsTime", "the-day",
                   "# mine\r\nHangUp = settles\r\nBbsTime = the-day\r\n"},
        ChangeCase{"ACommentedLineIsNotTheKey", "# HangUp = settles\n", "HangUp", "as-specified",
                   "# HangUp = settles\nHangUp = as-specified\n"},
        ChangeCase{"IntoNoFile", "", "HangUp", "settles", "HangUp = settles\n"},
        ChangeCase{"OfTwoLinesTheOneThatCounts", "HangUp = settles\n# later\nHANGUP = maybe\n", "HangUp",
                   "as-specified", "HangUp = settles\n# later\nHANGUP = as-specified\n"}),
    [](const ::testing::TestParamInfo<ChangeCase>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace kestrine
