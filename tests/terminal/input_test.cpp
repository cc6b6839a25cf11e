// Keys from the caller's line and the sysop's keyboard, the press-Enter prompts and the line
// editor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "door/terminal/platform.h"
#include "tests/support/door_rig.h"

namespace kestrine::terminal {
namespace {

using kestrine::testing::DoorRig;
using kestrine::testing::EndsTheCall;
using kestrine::testing::Mode;
using kestrine::testing::ModeName;
using kestrine::testing::Without;

// Ctrl-X (0x18) from the line is an ordinary byte here, while the same key at the sysop's keyboard
// ends the call. The cursor sequence comes back as three separate keys, none of them flagged as
// extended.
TEST(GetKeyTest, CallersBytesComeBackRawAndNeverEndTheCall) {
  DoorRig rig;
  rig.line.SendNow("a\x18\x1b[A\x01");
  for (uint8_t expected : {'a', '\x18', '\x1b', '[', 'A', '\x01'}) {
    EXPECT_EQ(rig.terminal.GetKey(), expected);
    EXPECT_FALSE(rig.terminal.LastKeyWasExtended());
  }
}

// With both sources already waiting, the line is emptied before the keyboard is looked at, hence
// "abx". The second pair arrives at different moments, so the wait has to notice each source by
// itself.
TEST(GetKeyTest, SysopKeysComeBehindTheCallersBytesInRemoteMode) {
  DoorRig rig;
  rig.line.SendNow("ab");
  rig.keyboard.TypeNow("x");
  EXPECT_EQ(rig.TakeKeys(3), "abx");
  rig.line.Send("c", 500);
  rig.SysopTypes("y", 1000);
  EXPECT_EQ(rig.TakeKeys(2), "cy");
}

// The line's bytes must stay unread in the port, and nothing may be written to the line either.
TEST(GetKeyTest, LocalModeReadsOnlyTheKeyboard) {
  DoorRig rig(Mode::Local);
  rig.line.SendNow("zz");
  rig.SysopTypes("k", 2000);
  EXPECT_EQ(rig.terminal.GetKey(), 'k');
  EXPECT_TRUE(rig.port.InputWaiting());
  EXPECT_EQ(rig.line.writeCount, 0);
}

class GetKeyModeTest : public ::testing::TestWithParam<Mode> {};

TEST(GetKeyTest, InLocalPlayKeysTypedAheadAreKept) {
  // "10" and Enter typed quickly at the bet prompt must give 10, not 1.
  DoorRig rig(Mode::Local);
  rig.keyboard.TypeNow("10\r");
  EXPECT_EQ(rig.terminal.ReadLine(15), "10");
  // The explicit length 4 keeps the NUL in the string, and the split literal stops the hex escape
  // from swallowing the b. The four bytes make three keys, because 0 and 0x3D together are one
  // extended key.
  rig.keyboard.TypeNow(std::string("a\0\x3d" "b", 4));  // a, F3 (an extended key), b
  EXPECT_EQ(rig.TakeKeys(3), std::string("a") + static_cast<char>(kScanF3) + "b");
}

// Taking one key empties the rest of the keyboard's queue, so b and c are lost. This is the
// opposite of local play, where the whole "10" and its Enter must survive.
TEST(GetKeyTest, WhileTheSysopTypesForTheCallerKeysTypedAheadAreDropped) {
  DoorRig rig(Mode::Remote);
  rig.keyboard.TypeNow("abc");
  EXPECT_EQ(rig.terminal.GetKey(), 'a');
  EXPECT_FALSE(rig.keyboard.KeyWaiting());
}

TEST_P(GetKeyModeTest, ExtendedKeysGiveTheirScanCodeUntilTheNextKey) {
  DoorRig rig(GetParam());
  rig.keyboard.Extended(kScanUp, 300);
  EXPECT_EQ(rig.terminal.GetKey(), kScanUp);
  EXPECT_TRUE(rig.terminal.LastKeyWasExtended());
  // The scan code of the up arrow and the letter H are the same byte, 72. Only the extended flag
  // tells them apart, so a flag left over from the arrow would turn this letter into a cursor key.
  rig.PlayerTypes("H");
  EXPECT_EQ(rig.terminal.GetKey(), 'H');
  EXPECT_FALSE(rig.terminal.LastKeyWasExtended());
}

TEST_P(GetKeyModeTest, CtrlXAtTheKeyboardEndsTheCall) {
  DoorRig rig(GetParam());
  rig.SysopTypes("\x18", 500);
  EXPECT_TRUE(EndsTheCall([&] { rig.terminal.GetKey(); }));
  // The clock stands at the moment of the key press, so the call ended on the key itself and not
  // at a later check.
  EXPECT_EQ(rig.NowMs(), 500);
}

INSTANTIATE_TEST_SUITE_P(Modes, GetKeyModeTest, ::testing::Values(Mode::Remote, Mode::Local), ModeName);

struct LineCase {
  const char* name;
  std::string keys;  // what the caller types
  int maxLength;
  std::string text;  // what ReadLine gives back
  std::string echo;  // what the caller sees, the colour before each key left out
};

// Enter on an empty line gives one blank, not an empty string. Each erase sends cursor left, two
// blanks and two columns back, a net move of one column: in "abc", backspace and delete take c and
// b, and d then makes "ad". With a maximum of 3, a full line still takes a backspace, drops what
// lies beyond the limit and echoes no carriage return.
const std::vector<LineCase> kLineCases = {
    {"plain", "Bob\r", 36, "Bob", "Bob\r"},
    {"enter on an empty line", "\r", 36, " ", "\r"},
    {"backspace on an empty line", "\b\x7f" "ab\r", 36, "ab", "ab\r"},
    {"backspace and delete", "abc\b\x7f" "d\r", 36, "ad", "abc\x1b[D  \x1b[2D\x1b[D  \x1b[2Dd\r"},
    {"full line", "abcde\r", 3, "abc", "abc"},
    {"backspace on a full line", "abc\bd\r", 3, "abd", "abc\x1b[D  \x1b[2Dd"},
    {"tilde and tab neither echoed nor stored", "a~\tb\r", 36, "ab", "ab\r"},
    {"control and high bytes neither echoed nor stored", "a\x01\xb0}\r", 36, "a}", "a}\r"},
    {"escape neither echoed nor stored", "\x1b" "a\r", 36, "a", "a\r"},
    {"a line of blanks stays", "  \r", 36, "  ", "  \r"},
};

// GoogleTest finds this overload through the argument's namespace and prints the case's name
// instead of the bytes of the struct.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class ReadLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(ReadLineTest, EditsEchoesAndStores) {
  const LineCase& c = GetParam();
  DoorRig rig;
  rig.line.SendNow(c.keys);
  EXPECT_EQ(rig.terminal.ReadLine(c.maxLength), c.text);
  EXPECT_EQ(Without(rig.Sent(), "\x1b[37;1m"), c.echo);
  // The colour was stripped from the comparison above, so its presence is checked here: the
  // sequence is 7 bytes long and must come before the first echo.
  EXPECT_EQ(rig.Sent().substr(0, 7), "\x1b[37;1m");
  // Keys beyond the maximum length must be used up too, or they would answer the next prompt.
  EXPECT_FALSE(rig.port.InputWaiting());
}

// GoogleTest accepts only letters, digits and underscores in a parameter's name, so "full line"
// becomes "full_line".
std::string LineCaseName(const ::testing::TestParamInfo<LineCase>& param) {
  std::string name = param.param.name;
  for (char& ch : name) {
    if (ch == ' ') ch = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Keys, ReadLineTest, ::testing::ValuesIn(kLineCases), LineCaseName);

TEST(ReadLineSysopTest, FunctionAndCursorKeysTypeTheCharacterOfTheirScanCode) {
  DoorRig rig(Mode::Local);
  rig.SetAllowance(10);
  rig.keyboard.Extended(kScanF3);
  rig.keyboard.Extended(kScanUp);
  rig.keyboard.Extended(kScanF1);  // gives 0: ignored by the editor
  rig.SysopTypes("\r");
  rig.terminal.MoveCursor(5, 5);
  // F3 has scan code 0x3D, which is '=', and the up arrow has 0x48, which is 'H'.
  EXPECT_EQ(rig.terminal.ReadLine(10), "=H");
  // Column 5 is index 4 of the row's text. The blank after "=H" shows that F1 echoed nothing.
  EXPECT_EQ(rig.LocalScreen().RowText(5).substr(4, 3), "=H ");
  EXPECT_EQ(rig.watchdog.callClock.timeDeadline(), rig.watchdog.SecondsSinceMidnight() + 11 * 60);
}

class ReadLineWarningTest : public ::testing::TestWithParam<Mode> {};

// The x comes after 130 seconds of silence, when the warning is already up, so it is swallowed.
// Only y is stored, and it must be echoed at column 10 of row 12, where the cursor stood before
// the warning was drawn elsewhere.
TEST_P(ReadLineWarningTest, TheKeyThatAnswersTheWarningOnlyClearsIt) {
  const Mode mode = GetParam();
  DoorRig rig(mode);
  rig.PlayerTypes("x", 130'000);
  rig.PlayerTypes("y");
  rig.PlayerTypes("\r");
  rig.terminal.MoveCursor(10, 12);
  EXPECT_EQ(rig.terminal.ReadLine(10), "y");
  const ScreenModel& screen = rig.LocalScreen();
  EXPECT_EQ(screen.RowText(10).substr(52, 22), std::string(22, ' '));
  EXPECT_EQ(screen.RowText(12).substr(9, 3), "y  ");
  if (mode == Mode::Remote) {
    EXPECT_NE(rig.Sent().find("Please RESPOND!"), std::string::npos);
    // Drawing and clearing the warning must leave both screens alike, so the caller's view is
    // compared whole.
    EXPECT_EQ(rig.CallerView().Dump(), screen.Dump());
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, ReadLineWarningTest, ::testing::Values(Mode::Remote, Mode::Local), ModeName);

// Only x answers the warning, although all four bytes arrive together. Dropping the whole queue
// would lose "yz" and the Enter.
TEST(ReadLineAfterWarningTest, KeysTypedAheadBehindTheAnsweringKeyAreTakenNormally) {
  DoorRig rig;
  rig.line.Send("xyz\r", 130'000);
  EXPECT_EQ(rig.terminal.ReadLine(10), "yz");
}

// At 100 seconds no warning has been sent yet, so the first key counts as text. With the
// 130-second cases this brackets the moment of the warning.
TEST(ReadLineAfterWarningTest, AKeyBeforeTheWarningIsKept) {
  DoorRig rig;
  rig.line.Send("ab\r", 100'000);
  EXPECT_EQ(rig.terminal.ReadLine(10), "ab");
  EXPECT_EQ(rig.Sent().find("Please RESPOND!"), std::string::npos);
}

}  // namespace
}  // namespace kestrine::terminal
