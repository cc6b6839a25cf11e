// Whole calls that find their drop file: the first of DORINFO1.DEF, DOOR32.SYS and DOOR.SYS in
// the configuration's directory, or the file -D names, whatever its kind and name; none there
// is the fatal error it always was, and the log names every file looked for.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/path_text.h"
#include "tests/core/drop_samples.h"
#include "tests/support/call_rig.h"

namespace kestrine::testing {
namespace {

struct DropFileLaid {
  std::string name;  // in the rig's directory
  std::string_view text;
};

struct FindCase {
  const char* name;
  std::vector<DropFileLaid> files;  // laid in place of the rig's DORINFO1.DEF
  std::vector<std::string> arguments;
  const char* started;  // the log's first line
};

void PrintTo(const FindCase& c, std::ostream* os) { *os << c.name; }

class DropFileFoundTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(DropFileFoundTest, TheCallPlaysForTheCallerOfTheFileFound) {
  CallRig rig;
  rig.Remove("DORINFO1.DEF");
  for (const DropFileLaid& file : GetParam().files) {
    std::filesystem::create_directories((rig.dir / file.name).parent_path());
    rig.dir.Write(file.name, WithLineEnds(file.text, LineEnds::CrLf));
  }
  rig.Caller("x");  // out at the ANSI notice
  EXPECT_EQ(rig.Run(GetParam().arguments), 0);
  const std::vector<std::string> events = rig.LogEvents();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front(), GetParam().started);
  EXPECT_EQ(events.back().substr(events.back().find(": ")), ": left at the ANSI notice");
}

INSTANTIATE_TEST_SUITE_P(
    Files, DropFileFoundTest,
    ::testing::Values(
        FindCase{"DorinfoComesFirst",
                 {{"DORINFO1.DEF", kSynchronetDorinfo}, {"DOOR32.SYS", kMysticDoor32}, {"DOOR.SYS", kDoorSys52}},
                 {},
                 "John Smith: call started (COM 1 at 38400 bit/s)"},
        FindCase{"ThenDoor32",
                 {{"door32.sys", kMysticDoor32}, {"DOOR.SYS", kDoorSys52}},
                 {},
                 "Jane Q Doe: call started (COM 1 at 38400 bit/s)"},
        FindCase{"ThenDoorSys", {{"Door.Sys", kDoorSys52}}, {}, "Ann Lee: call started (COM 1 at 19200 bit/s)"},
        // -D names the file, of any kind and name, whatever else the directory holds; a speed of 0
        // runs at the standard speed.
        FindCase{"NamedNodeDorinfo",
                 {{"DORINFO1.DEF", kSynchronetDorinfo}, {"node3/DORINFO3.DEF", kWwivDorinfo}},
                 {"-D", "node3/DORINFO3.DEF"},
                 "Jane Doe: call started (COM 1 at 38400 bit/s)"},
        FindCase{"NamedDoor32InAnyCase",
                 {{"DORINFO1.DEF", kSynchronetDorinfo}, {"temp/door32.sys", kEnigmaDoor32}},
                 {"-D", "temp/DOOR32.SYS"},
                 "John Smith: call started (COM 1 at 57600 bit/s)"},
        FindCase{"NamedDoorSys",
                 {{"DORINFO1.DEF", kSynchronetDorinfo}, {"node2.sys", kDoorSys31}},
                 {"-d", "node2.sys"},
                 "Bob Stone: call started (COM 1 at 38400 bit/s)"}),
    [](const ::testing::TestParamInfo<FindCase>& param) { return std::string(param.param.name); });

TEST(DropFileCall, AnAbsoluteNameIsTakenAsItIs) {
  CallRig rig;
  TempDir elsewhere;
  elsewhere.Write("DOOR.SYS", kDoorSys52);
  rig.Caller("x");
  EXPECT_EQ(rig.Run({"-D", (elsewhere / "DOOR.SYS").string()}), 0);
  EXPECT_EQ(rig.LogEvents().front(), "Ann Lee: call started (COM 1 at 19200 bit/s)");
}

TEST(DropFileCall, DropNameAliasPlaysUnderTheAlias) {
  CallRig rig;
  rig.Remove("DORINFO1.DEF");
  rig.dir.Write("DOOR32.SYS", kEnigmaDoor32);
  rig.dir.Write("KESTRINE.INI", "DropName = alias\n");
  rig.SignOnNewCaller();
  rig.Caller("QY\r");
  EXPECT_EQ(rig.Run(), 0);
  const std::vector<players::PlayerRecord> saved = rig.SavedPlayers();
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].name.Text().substr(0, 9), "Nightjar ");
}

// The status names the files, and the caller, whose line is not open yet, is sent nothing.
TEST(DropFileCall, NoneThereIsTheFatalErrorNamingEveryFileLookedFor) {
  CallRig rig;
  rig.Remove("DORINFO1.DEF");
  EXPECT_EQ(rig.Run(), 0);
  const std::string dir = PathText(rig.dir.path().lexically_normal());
  EXPECT_EQ(rig.LogEvents(), std::vector<std::string>{"-: fatal error: Missing DORINFO1.DEF File (looked for " + dir +
                                                      "/dorinfo1.def, " + dir + "/door32.sys and " + dir +
                                                      "/door.sys: No such file or directory)"});
  EXPECT_EQ(rig.Sent(), "");
}

TEST(DropFileCall, ANamedFileNotThereIsTheFatalErrorNamingIt) {
  CallRig rig;
  EXPECT_EQ(rig.Run({"-D", "node9/DOOR32.SYS"}), 0);
  EXPECT_EQ(rig.LogEvents(),
            std::vector<std::string>{"-: fatal error: Missing DORINFO1.DEF File (" +
                                     PathText(rig.dir / "node9/DOOR32.SYS") + ": open: No such file or directory)"});
}

// A DORINFO1.DEF that is there but cannot be read is the error: the call does not play on
// another file's caller.
TEST(DropFileCall, AnUnreadableFirstFileIsTheErrorNotTheNextFile) {
  CallRig rig;
  rig.Remove("DORINFO1.DEF");
  std::filesystem::create_directory(rig.dir / "DORINFO1.DEF");
  rig.dir.Write("DOOR32.SYS", kMysticDoor32);
  EXPECT_EQ(rig.Run(), 0);
  const std::vector<std::string> events = rig.LogEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], "-: fatal error: Missing DORINFO1.DEF File (" + PathText(rig.dir.path() / "." / "DORINFO1.DEF") +
                           ": open: Is a directory)");
}

TEST(DropFileCall, ABlankNameSaysWhichLineWasBlank) {
  CallRig rig;
  rig.Remove("DORINFO1.DEF");
  std::string lines = WithLineEnds(kEnigmaDoor32, LineEnds::CrLf);
  lines.replace(lines.find("John Smith"), 10, "   ");
  rig.dir.Write("DOOR32.SYS", lines);
  EXPECT_EQ(rig.Run(), 0);
  EXPECT_EQ(rig.LogEvents().back(), "-: no caller's name in the drop file (line 6 is blank); caller handed back");
}

}  // namespace
}  // namespace kestrine::testing
