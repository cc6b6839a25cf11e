// A caller without a name: the drop file's name lines empty or blank, or nothing typed at the
// console. A record is a name, so every such caller would play on one record; each is told so
// and handed back, the log says why, and no data file is read or written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/players/player_fixtures.h"
#include "tests/support/call_rig.h"

namespace kestrine::testing {
namespace {

const std::vector<std::string> kNamesBefore = {"DORINFO1.DEF", "KESTCHAL.POK", "KESTRINE.DAT", "KESTUSER.DAT",
                                               "OPEN.POK"};

// All the caller sees: no question, no title.
const std::string kToldScreen = std::string(9, '\n') +
                                "          Sorry, The Kestrine Poker cannot play without your name.\n"
                                "\n"
                                "          Please ask the SysOp about it.\n"
                                "\n"
                                "\n"
                                "\n"
                                " Returning you to Test BBS" +
                                std::string(9, '\n');

struct NameCase {
  const char* name;
  std::string first, last;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class EmptyNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(EmptyNameTest, IsToldAndHandedBackWithNothingReadOrWritten) {
  BbsFiles files;
  files.callerFirst = GetParam().first;
  files.callerLast = GetParam().last;
  // A player whose record would be the nameless caller's, were names merged.
  const std::string players = players::testing::FileBytes({players::testing::Player(" ", 900, 1)});
  files.players = players;
  CallRig rig(files);
  rig.SignOnNewCaller();
  EXPECT_EQ(rig.Run(), 0);

  EXPECT_EQ(rig.CallerView().Dump(), kToldScreen);
  EXPECT_EQ(rig.LogEvents(),
            (std::vector<std::string>{
                "-: call started (COM 1 at 2400 bit/s)",
                "-: no caller's name in the drop file (lines 7 and 8 are blank); caller handed back"}));
  EXPECT_EQ(rig.File("KESTUSER.DAT"), players);
  std::vector<std::string> names = rig.dir.Names();
  std::erase(names, "kestrine.log");
  EXPECT_EQ(names, kNamesBefore) << "no lock, no marks, no save";
  EXPECT_EQ(rig.line.closeCount, 1);
}

INSTANTIATE_TEST_SUITE_P(
    DropFiles, EmptyNameTest,
    ::testing::Values(NameCase{"BothLinesEmpty", "", ""}, NameCase{"Blanks", "   ", " "},
                      NameCase{"TabsAndBlanks", "\t", " \t "}, NameCase{"ZeroBytes", std::string(2, '\0'), ""}),
    [](const ::testing::TestParamInfo<NameCase>& param) { return std::string(param.param.name); });

// One letter is a name: the caller plays.
TEST(EmptyName, OneLetterIsAName) {
  BbsFiles files;
  files.callerFirst = "";
  files.callerLast = "Q";
  CallRig rig(files);
  rig.SignOnNewCaller();
  rig.Caller("QY\r");
  EXPECT_EQ(rig.Run(), 0);
  EXPECT_EQ(rig.LogEvents().back(), " q: call ended: quit");
  ASSERT_EQ(rig.SavedPlayers().size(), 1u);
}

TEST(EmptyName, NothingTypedAtTheConsoleEndsALocalGame) {
  CallRig rig;
  rig.Sysop("  \r");
  EXPECT_EQ(rig.Run({"-L"}), 0);
  EXPECT_EQ(rig.LogEvents(), (std::vector<std::string>{"-: call started (local)",
                                                       "-: no name typed at the console; call ended"}));
  EXPECT_EQ(rig.local.RowText(10).substr(9, 57), " Sorry, The Kestrine Poker cannot play without your name.");
  EXPECT_EQ(rig.File("KESTUSER.DAT"), "");
  EXPECT_EQ(rig.Sent(), "");
}

}  // namespace
}  // namespace kestrine::testing
