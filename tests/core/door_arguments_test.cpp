/*
 * Checks how the door's command line is read, as plain lists of strings with no door running. A
 * table drives ReadDoorArguments and compares drop file, charset and problems; separate tests
 * cover its flags and the two single-switch queries, LocalModeRequested and TakeoverRequested.
 * Position matters for -L, which counts only as the first argument, while -T counts anywhere.
 */
#include "door/core/door_arguments.h"

#include <gtest/gtest.h>

namespace kestrine::core {
namespace {

// Rows fill these fields by position, so a new field belongs at the end or every row must change.
struct ArgumentsCase {
  // Becomes part of the test's name: letters and digits only, and unique in the table.
  const char* name;
  // Starts after the program's own name, so element 0 is the first real argument.
  std::vector<std::string> arguments;
  std::optional<std::string> dropFile;
  // Empty when no charset switch was given, which differs from either rule being chosen.
  std::optional<CharsetRule> charset;
  // Compared whole, wording and order included; an empty list asserts that nothing was complained
  // of.
  std::vector<std::string> problems;
};

class DoorArgumentsTest : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(DoorArgumentsTest, ReadsEachOptionAndNamesWhatItCannotUse) {
  const ArgumentsCase& c = GetParam();
  const DoorArguments read = ReadDoorArguments(c.arguments);
  EXPECT_EQ(read.dropFile, c.dropFile);
  EXPECT_EQ(read.charset, c.charset);
  EXPECT_EQ(read.problems, c.problems);
}

// -D takes the next argument whatever it looks like: {"-D", "-U"} gives drop file "-U" and no
// charset. The escape byte in the last row must come back as the four characters \x1b.
INSTANTIATE_TEST_SUITE_P(
    Cases, DoorArgumentsTest,
    ::testing::Values(
        ArgumentsCase{"None", {}, std::nullopt, std::nullopt, {}},
        ArgumentsCase{"LocalAndTakeoverAreNoProblem", {"-L", "-T", "-t"}, std::nullopt, std::nullopt, {}},
        ArgumentsCase{"DropFileAfterLocal", {"-L", "-D", "door32.sys"}, "door32.sys", std::nullopt, {}},
        ArgumentsCase{"DropFileLowerCaseSwitch", {"-d", "/bbs/node3/DOOR.SYS"}, "/bbs/node3/DOOR.SYS",
                      std::nullopt, {}},
        ArgumentsCase{"DropFileNamedLikeASwitch", {"-D", "-U"}, "-U", std::nullopt, {}},
        ArgumentsCase{"DropFileWithoutItsName", {"-U", "-D"}, std::nullopt, CharsetRule::Utf8,
                      {"-D names no drop file; ignored"}},
        ArgumentsCase{"LastCharsetCounts", {"-U", "-c"}, std::nullopt, CharsetRule::Cp437, {}},
        ArgumentsCase{"Utf8", {"-u"}, std::nullopt, CharsetRule::Utf8, {}},
        ArgumentsCase{"UnknownShownWithoutItsControlBytes", {"-X\x1b[2J"}, std::nullopt, std::nullopt,
                      {"unknown argument \"-X\\x1b[2J\"; ignored"}}),
    [](const ::testing::TestParamInfo<ArgumentsCase>& param) { return std::string(param.param.name); });

TEST(DoorArguments, LocalAndTakeover) {
  EXPECT_TRUE(ReadDoorArguments({"-L", "-D", "x"}).local);
  // Here -L is third, behind -D and its value, so it does not count.
  EXPECT_FALSE(ReadDoorArguments({"-D", "x", "-L"}).local);
  EXPECT_TRUE(ReadDoorArguments({"-U", "-t"}).takeover);
}

TEST(DoorArguments, HelpAndVersion) {
  EXPECT_TRUE(ReadDoorArguments({"--help"}).help);
  EXPECT_TRUE(ReadDoorArguments({"-L", "--version"}).version);
  EXPECT_FALSE(ReadDoorArguments({"-L"}).help);
}

TEST(LocalModeRequested, OnlyTheExactSwitchAsFirstArgument) {
  EXPECT_TRUE(LocalModeRequested({"-L"}));
  EXPECT_TRUE(LocalModeRequested({"-l"}));
  EXPECT_TRUE(LocalModeRequested({"-L", "ignored"}));
  EXPECT_FALSE(LocalModeRequested({}));
  EXPECT_FALSE(LocalModeRequested({"/L"}));
  // A prefix is not enough: "-local" begins with -l yet is refused.
  EXPECT_FALSE(LocalModeRequested({"-local"}));
  EXPECT_FALSE(LocalModeRequested({"L"}));
  EXPECT_FALSE(LocalModeRequested({"x", "-L"}));
}

TEST(TakeoverRequested, TheSwitchAnywhereOnTheCommandLine) {
  EXPECT_TRUE(TakeoverRequested({"-T"}));
  EXPECT_TRUE(TakeoverRequested({"-t"}));
  EXPECT_TRUE(TakeoverRequested({"-L", "-T"}));
  EXPECT_FALSE(TakeoverRequested({}));
  EXPECT_FALSE(TakeoverRequested({"-L"}));
  EXPECT_FALSE(TakeoverRequested({"T"}));
  EXPECT_FALSE(TakeoverRequested({"-Take"}));
}

}  // namespace
}  // namespace kestrine::core
