/*
 * Drives the local console with a scripted keyboard and a virtual clock, then reads back its
 * screen model, cursor and what it sent to the sysop's display. Text enters by two routes:
 * ConsoleOut obeys escape sequences, LocalWrite draws them as glyphs. Both move the same cursor
 * over the same cells but keep separate colours. The later tests put an emulated xterm behind the
 * display, so that the bytes the console writes are interpreted again and the result is compared
 * row by row. There a test has to open the console at a chosen size before it does anything else.
 */
#include "door/terminal/console.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/caller_screen.h"
#include "tests/support/scripted_keyboard.h"
#include "tests/support/virtual_clock.h"

namespace kestrine::terminal {
namespace {

using kestrine::testing::Attributes;
using kestrine::testing::ScreenMatches;

// Keeps the raw bytes, so that a test can look for a single escape sequence or bell. Size and
// TakeResized are left to the base class.
class RecordingDisplay : public HostDisplay {
 public:
  void Write(std::string_view bytes) override { written.append(bytes); }
  std::string written;
};

class ConsoleTest : public ::testing::Test {
 protected:
  // The order of these members matters: the keyboard refers to the clock, and the console to the
  // clock, the keyboard and the display, so the console is built last and destroyed first.
  kestrine::testing::VirtualClock clock;
  kestrine::testing::ScriptedKeyboard keyboard{clock};
  RecordingDisplay display;
  LocalConsole console{keyboard, clock, clock, &display};
};

TEST_F(ConsoleTest, ConsoleOutInterpretsAndLocalWriteDoesNot) {
  // Escape sequences give the row first: 3;5H is row 3, column 5. The two letters of Go then move
  // the cursor to column 7.
  console.ConsoleOut("\x1b[2J\x1b[3;5H\x1b[1;33mGo");
  EXPECT_EQ(console.CursorColumn(), 7);
  EXPECT_EQ(console.CursorRow(), 3);
  console.LocalWrite("\x1b[31mX");
  // The Escape byte takes a cell of its own as a left arrow, so the local text is six cells wide
  // and the cursor goes from column 7 to 13.
  EXPECT_TRUE(ScreenMatches(console.screen(), "\n\n    Go←[31mX"));
  EXPECT_EQ(console.CursorColumn(), 13);
  // Bold 33 is yellow, 0e. The arrow in column 7 has the local colour 07, not the yellow still in
  // force for ConsoleOut.
  EXPECT_EQ(Attributes(console.screen(), 5, 3, 3), "0e 0e 07");
}

TEST_F(ConsoleTest, LocalWriteUsesTheLocalColourAndLeavesTheCallersColour) {
  console.ConsoleOut("\x1b[0;36;44m");
  console.SetLocalColour(Colour::Blue, Colour::LightGrey);
  console.PlaceLocalCursor(1, 24);
  console.LocalWrite(" SysOp");
  console.ConsoleOut("x");
  // An attribute holds the background in its high digit and the foreground in its low one. The six
  // cells of " SysOp" are blue on light grey, 71; the x that follows is the caller's cyan on blue,
  // 13, which the local write left alone.
  EXPECT_EQ(Attributes(console.screen(), 1, 24, 7), "71 71 71 71 71 71 13");
  // With one argument only the foreground changes: the light grey background stays, and red on it
  // gives 74.
  console.SetLocalColour(Colour::Red);
  console.LocalWrite("!");
  EXPECT_EQ(Attributes(console.screen(), 8, 24, 1), "74");
}

TEST_F(ConsoleTest, LocalWriteLineEndsAndLineBreaksInside) {
  console.PlaceLocalCursor(10, 5);
  // The second argument ends the line after the text, so the cursor goes from row 5 to the start
  // of row 6, not back to column 10.
  console.LocalWrite("one", true);
  EXPECT_EQ(console.CursorColumn(), 1);
  EXPECT_EQ(console.CursorRow(), 6);
  // A carriage return and line feed inside the text still move the cursor, while byte 3 is drawn
  // as a heart. "three" and the heart fill six cells, hence column 7 on row 7.
  console.LocalWrite("two\r\nthree\x03");
  EXPECT_TRUE(ScreenMatches(console.screen(), "\n\n\n\n         one\ntwo\nthree♥"));
  EXPECT_EQ(console.CursorColumn(), 7);
  EXPECT_EQ(console.CursorRow(), 7);
}

TEST_F(ConsoleTest, ClearLocalScreenBlanksAndHomes) {
  console.ConsoleOut("\x1b[44mjunk\x1b[20;20Hmore");
  console.ClearLocalScreen();
  EXPECT_TRUE(ScreenMatches(console.screen(), ""));
  EXPECT_EQ(console.CursorColumn(), 1);
  EXPECT_EQ(console.CursorRow(), 1);
  // The blanks are plain 07, although the caller's last sequence chose a blue background. A clear
  // in the caller's colour would give 17 here.
  EXPECT_EQ(console.screen().At(40, 12).attribute, 0x07);
  // The caller's colour is still the one the last sequence chose.
  console.ConsoleOut("x");
  EXPECT_EQ(console.screen().At(1, 1).attribute, 0x17);
}

TEST_F(ConsoleTest, CursorReadingsFollowEitherKindOfOutput) {
  console.ConsoleOut("\x1b[10;53H");
  console.PlaceLocalCursor(1, 24);
  console.LocalWrite("status");
  // "status" left the cursor in column 7. A restore without a save sends it to column 1 instead of
  // leaving it there.
  console.ConsoleOut("\x1b[u");  // nothing saved yet
  EXPECT_EQ(console.CursorColumn(), 1);
  console.ConsoleOut("\x1b[10;53H\x1b[s");
  // A real xterm holds the cursor at column 80 until the next character comes. The model goes
  // straight on to column 1 of row 2, and the readings must show that.
  console.PlaceLocalCursor(80, 1);
  console.LocalWrite("w");  // wraps at once
  EXPECT_EQ(console.CursorColumn(), 1);
  EXPECT_EQ(console.CursorRow(), 2);
  // The saved position belongs to the caller's stream, so the local cursor moves and writes made
  // since the save do not disturb it.
  console.ConsoleOut("\x1b[u");
  EXPECT_EQ(console.CursorColumn(), 53);
  EXPECT_EQ(console.CursorRow(), 10);
}

TEST_F(ConsoleTest, TheSysopsTerminalShowsTheModel) {
  // The second sequence is an xterm command to set the window title, ended by Escape and a
  // backslash. It must neither show on the screen nor reach the sysop's terminal.
  console.ConsoleOut("\x1b[2J\x1b[1;31mHi \x1b]0;evil\x1b\\");
  console.LocalWrite("\x1b[2J");
  // A fresh emulator reads all the bytes written so far, so its screen depends on nothing but what
  // the console sent.
  kestrine::testing::XtermScreen host;
  host.Feed(display.written);
  EXPECT_EQ(host.problems, "");
  EXPECT_EQ(host.Dump(), console.screen().Dump());
  EXPECT_EQ(Attributes(console.screen(), 1, 1, 2), "0c 0c");
  EXPECT_EQ(host.cells[0].attribute, 0x0C);
  EXPECT_EQ(host.column, console.CursorColumn());
  EXPECT_EQ(host.row, console.CursorRow());
  EXPECT_EQ(display.written.find("\x1b]"), std::string::npos);
  // The search starts at offset 20 to pass over a clear sent at the very start. One found later
  // would mean that the text given to LocalWrite had reached the terminal as a command.
  EXPECT_EQ(display.written.find("\x1b[2J", 20), std::string::npos);
}

TEST_F(ConsoleTest, BellsRingOnTheSysopsTerminal) {
  // The bell takes no cell: a and b fill columns 1 and 2, and the cursor stands in column 3.
  console.ConsoleOut("a\ab");
  EXPECT_EQ(console.CursorColumn(), 3);
  // Present comes before the search so that output still held back by ConsoleOut has gone out.
  console.Present();
  EXPECT_NE(display.written.find('\a'), std::string::npos);
  display.written.clear();
  // The terminal gets one plain bell whatever the pitch, but the call still takes its 90 ms on the
  // clock. The record was emptied first, so the comparison covers this call alone.
  console.Tone(900, 90);
  EXPECT_EQ(display.written, "\a");
  EXPECT_EQ(clock.MonotonicMs(), 90);
}

TEST_F(ConsoleTest, ReadKeyWaitsForTheKeyboard) {
  // Each delay counts from the key before it: a arrives at 500 ms and F1 at 600 ms. Nothing is
  // waiting at time 0, and ReadKey itself moves the clock on.
  keyboard.Type("a", 500);
  keyboard.Extended(kScanF1, 100);
  EXPECT_FALSE(console.KeyWaiting());
  EXPECT_EQ(console.ReadKey(), 'a');
  EXPECT_EQ(clock.MonotonicMs(), 500);
  // An extended key takes two reads, a 0 and then its scan code. A caller that stops after the 0
  // would take the scan code for an ordinary character next time.
  EXPECT_EQ(console.ReadKey(), 0);
  EXPECT_EQ(console.ReadKey(), kScanF1);
  EXPECT_EQ(clock.MonotonicMs(), 600);
}

TEST_F(ConsoleTest, FlushKeyboardDropsTypedAheadKeys) {
  keyboard.TypeNow("abc");
  EXPECT_TRUE(console.KeyWaiting());
  console.FlushKeyboard();
  EXPECT_FALSE(console.KeyWaiting());
}

TEST_F(ConsoleTest, LocalReadLineEchoesAndEdits) {
  // keys is what is typed and line what comes back; echo is what must stand on the screen from the
  // starting column once the editing is done.
  struct Case {
    const char* name;
    std::string keys;
    int maxLength;
    std::string line;
    std::string echo;
  };
  // In "limit_then_edit" e and f are refused at four characters, the backspace takes d away and Z
  // fills its place: abcZ. Some literals are split after a hex escape because a following b or c
  // would be read as one more hex digit.
  const Case cases[] = {
      {"plain", "Sam Spade\r", 36, "Sam Spade", "Sam Spade"},
      {"backspace_8", "Bob\b\bill\r", 36, "Bill", "Bill"},
      {"backspace_127", "ab\x7f" "c\r", 36, "ac", "ac"},
      {"backspace_at_start", "\b\bx\r", 36, "x", "x"},
      {"limit", "abcdef\r", 4, "abcd", "abcd"},
      {"limit_then_edit", "abcdef\bZ\r", 4, "abcZ", "abcZ"},
      {"controls_ignored", "a\x1b\x18\t\x01" "b\r", 36, "ab", "ab"},
      {"empty", "\r", 36, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one console, so the screen is cleared to keep the text of a longer case from
    // showing behind a shorter one.
    console.ClearLocalScreen();
    console.PlaceLocalCursor(5, 3);
    keyboard.Type(c.keys);
    EXPECT_EQ(console.LocalReadLine(c.maxLength), c.line);
    // RowText counts from 0, so column 5 is index 4. The extra cell must be blank, which shows
    // that erased or refused characters left nothing behind.
    EXPECT_EQ(console.screen().RowText(3).substr(4, c.echo.size() + 1), c.echo + " ");
    EXPECT_EQ(console.CursorColumn(), 1);
    EXPECT_EQ(console.CursorRow(), 4);
  }
}

TEST_F(ConsoleTest, LocalReadLineIgnoresExtendedKeys) {
  keyboard.Type("a");
  // The scan code of the up arrow is also the letter H, so the editor has to drop both halves of
  // the key. Dropping just the 0 would give "aHb".
  keyboard.Extended(kScanUp);
  keyboard.Extended(13);  // a scan code equal to Enter is no Enter
  keyboard.Type("b\r");
  EXPECT_EQ(console.LocalReadLine(36), "ab");
}

TEST_F(ConsoleTest, ClockServices) {
  console.DelayMs(10000);
  EXPECT_EQ(clock.MonotonicMs(), 10000);
  // The PC's timer ticks about 18.2 times a second, so ten seconds make 182 ticks.
  EXPECT_EQ(console.TickCount(), 182u);
  const DateTime now = console.Now();
  EXPECT_EQ(now.hour, 14);
  EXPECT_EQ(now.second, 10);
}

TEST(LocalConsole, WithoutADisplayTheModelStillRuns) {
  kestrine::testing::VirtualClock clock;
  kestrine::testing::ScriptedKeyboard keyboard{clock};
  // The display may be null. The bell and the tone then have nowhere to go, but the cells and the
  // cursor are kept as usual: two letters from column 40 leave it at 42.
  LocalConsole console(keyboard, clock, clock, nullptr);
  console.ConsoleOut("\x1b[12;40Hab\a");
  console.Tone(100, 70);
  EXPECT_EQ(console.CursorColumn(), 42);
  EXPECT_EQ(console.CursorRow(), 12);
  EXPECT_EQ(console.screen().At(40, 12).glyph, 'a');
}


// The mirror on the sysop's terminal at the size the terminal has: the renderer's output read
// back by an xterm of that size.
class SizedDisplay : public HostDisplay {
 public:
  void Write(std::string_view bytes) override { host.Feed(bytes); }
  DisplaySize Size() override { return size; }
  // Gives the mark and clears it in one step, so one resize is reported once.
  bool TakeResized() override { return std::exchange(resized, false); }
  // The sysop drags the window to a new size; the wait that sees it redraws.
  void Resize(int columns, int rows) {
    // The size, the emulator and the mark are all set before Redraw, because the redraw asks for
    // the new size and its output goes straight into the emulator.
    size = {columns, rows};
    host.Resize(columns, rows);
    resized = true;
    Redraw();
  }
  DisplaySize size;
  bool resized = false;
  kestrine::testing::XtermScreen host;
};

// A golden host screen: the given rows' text, every other row blank, rows rows in all.
std::string HostRows(int rows, const std::vector<std::pair<int, std::string>>& text) {
  std::vector<std::string> lines(static_cast<std::size_t>(rows));
  // Rows count from 1, and the index is not checked: a row must lie between 1 and rows.
  for (const auto& [row, line] : text) lines[static_cast<std::size_t>(row - 1)] = line;
  std::string dump;
  // Line breaks stand between rows and not after the last, so 25 rows give 24 breaks. This has to
  // match the form of the emulator's Dump.
  for (std::size_t i = 0; i < lines.size(); ++i) dump += (i ? "\n" : "") + lines[i];
  return dump;
}

const std::string kSysopLine = "Ctrl-X hang up   F1 +1 minute   F2 -1 minute";
const std::string kNotice80x24 = "This screen wants 80x25; the terminal is 80x24. Enlarge the window.";

// The console is a pointer because it can be built only once a test has chosen the terminal's
// size. It is null until Open, so Open comes first in each test.
class MirrorSizeTest : public ::testing::Test {
 protected:
  // The door's start: the console opens on a terminal of that size, the caller's screen is
  // drawn, and then the sysop's line.
  void Open(int columns, int rows) {
    // The size and the emulator are in place before the console is built, so even its first output
    // meets a terminal of the right size.
    display.size = {columns, rows};
    display.host = kestrine::testing::XtermScreen(columns, rows);
    console = std::make_unique<LocalConsole>(keyboard, clock, clock, &display);
    // Leaves text on rows 1, 23 and 25 and the cursor at row 10, column 5. Row 25 is the one a
    // terminal of 24 rows has no place for.
    console->ConsoleOut("\x1b[2JThe Kestrine Poker\x1b[23;1Hrow 23\x1b[25;1Hrow 25\x1b[10;5H");
    console->Present();  // as the door's next wait does
  }
  // The cursor is moved away to column 10, row 5 afterwards, so a test can see that the terminal's
  // cursor follows. PlaceLocalCursor takes the column first, unlike the escape sequences.
  void WriteSysopLine(const std::string& text) {
    console->PlaceLocalCursor(1, kSysopLineRow);
    console->LocalWrite(text);
    console->PlaceLocalCursor(10, 5);
  }
  ::testing::AssertionResult Clean() const {
    if (!display.host.problems.empty()) return ::testing::AssertionFailure() << display.host.problems;
    // A write beyond the bottom right corner would scroll the terminal and shift its rows. The
    // count shows this even if a later redraw has covered it up.
    if (display.host.scrolls != 0) return ::testing::AssertionFailure() << display.host.scrolls << " scrolls";
    return ::testing::AssertionSuccess();
  }
  uint8_t HostAttribute(int column, int row) const {
    return display.host.cells[kestrine::testing::XtermScreen::Index(column, row)].attribute;
  }
  kestrine::testing::VirtualClock clock;
  kestrine::testing::ScriptedKeyboard keyboard{clock};
  SizedDisplay display;
  // Declared last, so that it is destroyed before the clock, keyboard and display it uses.
  std::unique_ptr<LocalConsole> console;
};

TEST_F(MirrorSizeTest, AtEightyByTwentyFiveEveryRowIsInPlaceAndNothingIsSaid) {
  Open(80, 25);
  WriteSysopLine(kSysopLine);
  EXPECT_EQ(display.host.Dump(),
            HostRows(25, {{1, "The Kestrine Poker"}, {23, "row 23"}, {24, kSysopLine}, {25, "row 25"}}));
  EXPECT_EQ(display.host.column, 10);
  EXPECT_EQ(display.host.row, 5);
  EXPECT_TRUE(Clean());
}

TEST_F(MirrorSizeTest, AtEightyByTwentyFourTheLastRowSaysOnceWhatIsWantedThenShowsTheSysopLine) {
  Open(80, 24);
  // On 24 rows the first 23 keep their places and the last belongs to the sysop's line, which
  // gives way to the notice for now. Row 25 of the model is not shown.
  EXPECT_EQ(display.host.Dump(), HostRows(24, {{1, "The Kestrine Poker"}, {23, "row 23"}, {24, kNotice80x24}}));
  // 4F is bright white on red.
  EXPECT_EQ(HostAttribute(1, 24), 0x4F);
  console->ConsoleOut("x");  // output elsewhere leaves the notice standing
  console->Present();
  EXPECT_EQ(display.host.Dump(), HostRows(24, {{1, "The Kestrine Poker"}, {10, "    x"}, {23, "row 23"},
                                               {24, kNotice80x24}}));
  // Writing the sysop's line is what takes the notice down. Its text is shorter than the row, so
  // the rest has to be blanked in the ordinary colour too.
  WriteSysopLine(kSysopLine);
  EXPECT_EQ(display.host.Dump(), HostRows(24, {{1, "The Kestrine Poker"}, {10, "    x"}, {23, "row 23"},
                                               {24, kSysopLine}}));
  EXPECT_EQ(HostAttribute(1, 24), 0x07);
  EXPECT_EQ(HostAttribute(80, 24), 0x07) << "the notice's colour is gone from the whole row";
  EXPECT_TRUE(Clean());
}

TEST_F(MirrorSizeTest, EnlargedToEightyByTwentyFiveTheWholeScreenIsDrawnAgain) {
  Open(80, 24);
  WriteSysopLine(kSysopLine);
  // Row 25 was kept in the model while there was no room for it, so the redraw can show it without
  // the door sending it again.
  display.Resize(80, 25);
  EXPECT_EQ(display.host.Dump(),
            HostRows(25, {{1, "The Kestrine Poker"}, {23, "row 23"}, {24, kSysopLine}, {25, "row 25"}}));
  EXPECT_EQ(display.host.row, 5);
  EXPECT_TRUE(Clean());
}

TEST_F(MirrorSizeTest, ShrunkTheSysopLineMovesToTheLastRowAfterTheNoticeIsGivenAgain) {
  Open(80, 25);
  WriteSysopLine(kSysopLine);
  display.Resize(80, 24);
  EXPECT_EQ(display.host.Dump(), HostRows(24, {{1, "The Kestrine Poker"}, {23, "row 23"}, {24, kNotice80x24}}));
  // With ten rows, nine are left for the caller's screen. The notice is cut at column 40, just
  // before it would name the terminal's size.
  display.Resize(40, 10);
  EXPECT_EQ(display.host.Dump(),
            HostRows(10, {{1, "The Kestrine Poker"}, {10, "This screen wants 80x25; the terminal is"}}));
  WriteSysopLine("F3 " + kSysopLine);
  EXPECT_EQ(display.host.Dump(), HostRows(10, {{1, "The Kestrine Poker"}, {10, ("F3 " + kSysopLine).substr(0, 40)}}));
  EXPECT_TRUE(Clean());
}

TEST_F(MirrorSizeTest, ACursorOnARowLeftOutWaitsAboveTheSysopLine) {
  Open(80, 20);
  // Row 22 has no place on a terminal of 20 rows. The cursor waits at the end of row 19, the last
  // one used for the caller's screen, and stays off the sysop's line.
  console->ConsoleOut("\x1b[22;7H");
  console->Present();
  EXPECT_EQ(display.host.row, 19);
  EXPECT_EQ(display.host.column, 80);
  // The sysop's row of the model is shown on the terminal's last row, so a cursor placed there
  // goes to row 20 and keeps its own column.
  console->PlaceLocalCursor(3, kSysopLineRow);
  EXPECT_EQ(display.host.row, 20);
  EXPECT_EQ(display.host.column, 3);
  EXPECT_TRUE(Clean());
}

}  // namespace
}  // namespace kestrine::terminal
