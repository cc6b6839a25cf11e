// What the caller sees of a line he types: the echo is what the line keeps, so his screen
// shows the text the door will use, whatever else his terminal sends.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/door_rig.h"

namespace kestrine::terminal {
namespace {

using kestrine::testing::DoorRig;

struct EchoCase {
  const char* name;
  std::string keys;
  std::string text;  // what ReadLine gives back
  std::string rows;  // rows 11 to 14 of the caller's screen, trailing blanks removed
};

void PrintTo(const EchoCase& c, std::ostream* os) { *os << c.name; }

class LineEchoTest : public ::testing::TestWithParam<EchoCase> {};

// The prompt stands on row 12 with a mark two rows below; a byte that moved the cursor (a line
// feed, a tab, a backspace) or a glyph not kept would show there.
TEST_P(LineEchoTest, TheCallersScreenShowsWhatTheLineKeeps) {
  DoorRig rig;
  rig.terminal.WriteAt(1, 14, "------");
  rig.terminal.WriteAt(5, 12, "Name: ");
  rig.line.SendNow(GetParam().keys);
  EXPECT_EQ(rig.terminal.ReadLine(10), GetParam().text);
  const ScreenModel& screen = rig.CallerView().model();
  std::string shown;
  for (int row = 11; row <= 14; ++row) {
    std::string text = screen.RowText(row);
    text.erase(text.find_last_not_of(' ') + 1);
    shown += text + "\n";
  }
  EXPECT_EQ(shown, GetParam().rows);
  EXPECT_EQ(rig.CallerView().Dump(), rig.LocalScreen().Dump()) << "the sysop saw what the caller saw";
}

INSTANTIATE_TEST_SUITE_P(
    Keys, LineEchoTest,
    ::testing::Values(
        EchoCase{"Plain", "Bob\r", "Bob", "\n    Name: Bob\n\n------\n"},
        EchoCase{"LineFeedAndTab", "Bo\n\tb\r", "Bob", "\n    Name: Bob\n\n------\n"},
        EchoCase{"BellFormFeedAndCtrlX", "B\x07o\x0c\x18" "b\r", "Bob", "\n    Name: Bob\n\n------\n"},
        // Code page 437's block and a box corner are no letters the line keeps.
        EchoCase{"EighthBitBytes", "\xdb" "Bo\xc9" "b\xff\r", "Bob", "\n    Name: Bob\n\n------\n"},
        EchoCase{"TildeIsNotKept", "B~ob\r", "Bob", "\n    Name: Bob\n\n------\n"},
        // A full line echoes no more, not even the Enter.
        EchoCase{"FullLine", "Roberta Smith\x01\r", "Roberta Sm", "\n    Name: Roberta Sm\n\n------\n"},
        // A backspace takes back what was echoed, and only that.
        EchoCase{"BackspaceAfterAControlByte", "Bo\x01\bb\r", "Bb", "\n    Name: Bb\n\n------\n"}),
    [](const ::testing::TestParamInfo<EchoCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace kestrine::terminal
