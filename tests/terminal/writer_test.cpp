// The dual writer: what the caller is sent and what the local screen shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/caller_screen.h"
#include "tests/support/door_rig.h"

namespace kestrine::terminal {
namespace {

using kestrine::testing::Attributes;
using kestrine::testing::DoorRig;
using kestrine::testing::Mode;

struct ColourCase {
  const char* name;
  std::string text;
  std::string monochrome;  // what goes out without a colour monitor
};

const std::vector<ColourCase> kColourCases = {
    {"red with further parameters", "\x1b[31;1;42mPlay", "\x1b[30;1;42mPlay"},
    {"twice in one text", "\x1b[0;31;47mA\x1b[31;1mB", "\x1b[0;30;47mA\x1b[30;1mB"},
    {"inside a longer number", "\x1b[131;5mX", "\x1b[130;5mX"},
    {"red that ends the sequence", "\x1b[31mX", "\x1b[31mX"},
    {"plain text", "Room 31; Bob", "Room 30; Bob"},
    {"back to back", "31;31;1", "30;30;1"},
    {"no semicolon after it", "31:31 31", "31:31 31"},
};

void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.name; }

class ColourRuleTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ColourRuleTest, MonochromeTurnsRedBeforeASemicolonBlackOnBothScreens) {
  DoorRig rig;
  rig.terminal.SetColourMonitor(false);
  rig.terminal.WriteText(GetParam().text);
  EXPECT_EQ(rig.line.sent, GetParam().monochrome);
  // The local screen shows what the caller was sent.
  EXPECT_EQ(rig.LocalScreen().Dump(), rig.CallerView().Dump());
  EXPECT_EQ(Attributes(rig.LocalScreen(), 1, 1, 12), Attributes(rig.CallerView().model(), 1, 1, 12));
}

TEST_P(ColourRuleTest, ColourMonitorSendsTheTextUnchanged) {
  DoorRig rig;
  rig.terminal.WriteText(GetParam().text);
  EXPECT_EQ(rig.line.sent, GetParam().text);
}

std::string CaseName(const ::testing::TestParamInfo<ColourCase>& param) {
  std::string name = param.param.name;
  for (char& c : name) {
    if (c == ' ') c = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Texts, ColourRuleTest, ::testing::ValuesIn(kColourCases), CaseName);

// Terminals of the xterm kind clear without homing the cursor; the writer homes it itself.
struct ClearCase {
  const char* name;
  std::vector<std::string> texts;  // written one after another
  std::string sent;
};

const std::vector<ClearCase> kClearCases = {
    {"clear_then_text", {"\x1b[2JPlease Note"}, "\x1b[2J\x1b[HPlease Note"},
    {"twice_in_one_text", {"\x1b[2JA\x1b[2JB"}, "\x1b[2J\x1b[HA\x1b[2J\x1b[HB"},
    {"clear_at_the_end", {"x\x1b[2J", "y"}, "x\x1b[2J\x1b[Hy"},
    {"split_across_texts", {"\x1b[", "2J", "Hi"}, "\x1b[2J\x1b[HHi"},
    {"escape_then_a_fresh_clear", {"\x1b\x1b[2J"}, "\x1b\x1b[2J\x1b[H"},
    {"other_erases_untouched", {"\x1b[J\x1b[0J\x1b[2K\x1b[22J"}, "\x1b[J\x1b[0J\x1b[2K\x1b[22J"},
};

void PrintTo(const ClearCase& c, std::ostream* os) { *os << c.name; }

class ClearHomesTest : public ::testing::TestWithParam<ClearCase> {};

TEST_P(ClearHomesTest, EveryClearIsFollowedByAHome) {
  DoorRig rig;
  for (const std::string& text : GetParam().texts) rig.terminal.WriteText(text);
  EXPECT_EQ(rig.line.sent, GetParam().sent);
  EXPECT_EQ(rig.LocalScreen().Dump(), rig.CallerView().Dump());
}

INSTANTIATE_TEST_SUITE_P(Texts, ClearHomesTest, ::testing::ValuesIn(kClearCases),
                         [](const ::testing::TestParamInfo<ClearCase>& param) { return param.param.name; });

TEST(WriterTest, MonochromeChangesTheColourBothScreensShow) {
  DoorRig rig;
  rig.terminal.SetColourMonitor(false);
  rig.terminal.WriteText("\x1b[31;1mX\x1b[31mY");
  // Bright black for the changed selection; the red that ends a sequence still applies.
  EXPECT_EQ(Attributes(rig.LocalScreen(), 1, 1, 2), "08 0c");
  EXPECT_EQ(Attributes(rig.CallerView().model(), 1, 1, 2), "08 0c");
}

TEST(WriterTest, EmptyTextSendsAndShowsNothing) {
  for (bool colourMonitor : {true, false}) {
    SCOPED_TRACE(colourMonitor);
    DoorRig rig;
    rig.line.SendNow("\x13");  // an XOFF would make any drain wait
    rig.terminal.SetColourMonitor(colourMonitor);
    rig.terminal.WriteText("");
    EXPECT_EQ(rig.line.writeCount, 0);
    EXPECT_EQ(rig.NowMs(), 0);
    EXPECT_EQ(rig.console.CursorColumn(), 1);
  }
}

TEST(WriterTest, TakesAtMost255Characters) {
  DoorRig rig;
  rig.terminal.WriteText(std::string(300, 'a'));
  EXPECT_EQ(rig.line.sent, std::string(255, 'a'));
  // 255 characters from the top left end at column 16 of row 4.
  EXPECT_EQ(rig.console.CursorColumn(), 16);
  EXPECT_EQ(rig.console.CursorRow(), 4);
}

TEST(WriterTest, LocalModeNeverTouchesThePort) {
  DoorRig rig(Mode::Local);
  rig.line.SendNow("\x13");  // held output would make a drain wait 20 seconds
  rig.terminal.WriteText("\x1b[2J\x1b[32mHello");
  rig.terminal.WriteAt(32, 3, std::string(47, ' '));
  EXPECT_EQ(rig.line.writeCount, 0);
  EXPECT_EQ(rig.line.sent, "");
  EXPECT_EQ(rig.NowMs(), 0);
  EXPECT_EQ(rig.LocalScreen().RowText(1).substr(0, 5), "Hello");
}

TEST(WriterTest, EachCharacterWaitsForTheOneBeforeItAndIsShownAsItGoes) {
  DoorRig rig;
  rig.line.SendNow("\x13");  // the caller holds the line
  std::string shownAt10s, shownAt30s;
  rig.clock.At(10'000, [&] { shownAt10s = rig.LocalScreen().RowText(1).substr(0, 3); });
  rig.clock.At(30'000, [&] { shownAt30s = rig.LocalScreen().RowText(1).substr(0, 3); });
  rig.terminal.WriteText("abc");
  // The first character finds the queue empty; each later one waits its 20 seconds, then is
  // queued anyway.
  EXPECT_GE(rig.NowMs(), 40'000);
  EXPECT_LT(rig.NowMs(), 42'000);
  EXPECT_EQ(shownAt10s, "a  ");
  EXPECT_EQ(shownAt30s, "ab ");
  EXPECT_EQ(rig.LocalScreen().RowText(1).substr(0, 3), "abc");
  EXPECT_EQ(rig.line.sent, "");
  rig.line.SendNow("\x11");
  rig.port.DrainOutput(20);
  EXPECT_EQ(rig.line.sent, "abc");
}

TEST(WriterTest, MoveCursorWritesThePositionSequence) {
  struct Case {
    int column, row;
    std::string bytes;
  };
  const Case cases[] = {
      {1, 24, "\x1b[24;1H"}, {53, 10, "\x1b[10;53H"}, {21, 10, "\x1b[10;21H"}, {80, 25, "\x1b[25;80H"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.substr(1));
    DoorRig rig;
    rig.terminal.MoveCursor(c.column, c.row);
    EXPECT_EQ(rig.line.sent, c.bytes);
    EXPECT_EQ(rig.console.CursorColumn(), c.column);
    EXPECT_EQ(rig.console.CursorRow(), c.row);
    EXPECT_EQ(rig.CallerView().CursorColumn(), c.column);
    EXPECT_EQ(rig.CallerView().CursorRow(), c.row);
  }
}

}  // namespace
}  // namespace kestrine::terminal
