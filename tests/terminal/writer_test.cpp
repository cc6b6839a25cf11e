// The dual writer: what the caller is sent and what the local screen shows.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "tests/support/caller_screen.h"
#include "tests/support/door_rig.h"
#include "tests/support/fake_line_device.h"
#include "tests/support/scripted_keyboard.h"
#include "tests/support/virtual_clock.h"

namespace kestrine::terminal {
namespace {

using kestrine::testing::Attributes;
using kestrine::testing::DoorRig;
using kestrine::testing::kRigStart;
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
  EXPECT_EQ(rig.Sent(), GetParam().monochrome);
  // The local screen shows what the caller was sent.
  EXPECT_EQ(rig.LocalScreen().Dump(), rig.CallerView().Dump());
  EXPECT_EQ(Attributes(rig.LocalScreen(), 1, 1, 12), Attributes(rig.CallerView().model(), 1, 1, 12));
}

TEST_P(ColourRuleTest, ColourMonitorSendsTheTextUnchanged) {
  DoorRig rig;
  rig.terminal.WriteText(GetParam().text);
  EXPECT_EQ(rig.Sent(), GetParam().text);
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
    {"split_a_byte_a_text", {"\x1b", "[", "2", "J", "Hi"}, "\x1b[2J\x1b[HHi"},
    {"begun_but_no_clear", {"x\x1b[", "3J", "\x1b[2", "K"}, "x\x1b[3J\x1b[2K"},
    {"begun_then_a_fresh_clear", {"\x1b[", "\x1b[2JA"}, "\x1b[\x1b[2J\x1b[HA"},
    {"a_clear_ends_one_and_begins_the_next", {"A\x1b[2J\x1b", "[2JB\x1b[2J"}, "A\x1b[2J\x1b[H\x1b[2J\x1b[HB\x1b[2J\x1b[H"},
    {"back_to_back", {"\x1b[2J\x1b[2J"}, "\x1b[2J\x1b[H\x1b[2J\x1b[H"},
    {"a_J_too_early_to_end_one", {"J\x1b[2", "J"}, "J\x1b[2J\x1b[H"},
};

void PrintTo(const ClearCase& c, std::ostream* os) { *os << c.name; }

class ClearHomesTest : public ::testing::TestWithParam<ClearCase> {};

TEST_P(ClearHomesTest, EveryClearIsFollowedByAHome) {
  DoorRig rig;
  for (const std::string& text : GetParam().texts) rig.terminal.WriteText(text);
  EXPECT_EQ(rig.Sent(), GetParam().sent);
  EXPECT_EQ(rig.LocalScreen().Dump(), rig.CallerView().Dump());
}

INSTANTIATE_TEST_SUITE_P(Texts, ClearHomesTest, ::testing::ValuesIn(kClearCases),
                         [](const ::testing::TestParamInfo<ClearCase>& param) { return param.param.name; });

// Streams made of the clear's own bytes and its near misses, cut into texts anywhere: the
// caller receives the stream with a home after every clear in it, wherever the cuts fell.
TEST(WriterTest, AHomeFollowsEveryClearWhereverTheTextsAreCut) {
  const std::string_view pieces[] = {"\x1b", "[", "2", "J", "\x1b[2J", "\x1b[2", "x", "\x1b[3J", "JJ"};
  std::mt19937 random(11);
  for (int run = 0; run < 200; ++run) {
    std::string stream;
    const int count = 1 + static_cast<int>(random() % 12);
    for (int i = 0; i < count; ++i) stream += pieces[random() % std::size(pieces)];
    SCOPED_TRACE(::testing::PrintToString(stream));
    DoorRig rig;
    for (std::size_t at = 0; at < stream.size();) {
      const std::size_t length = 1 + random() % 5;
      rig.terminal.WriteText(std::string_view(stream).substr(at, length));
      at += length;
    }
    ASSERT_EQ(rig.Sent(), kestrine::testing::WithHomeAfterClear(stream));
  }
}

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
  EXPECT_EQ(rig.Sent(), std::string(255, 'a'));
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
  EXPECT_EQ(rig.Sent(), "");
  EXPECT_EQ(rig.NowMs(), 0);
  EXPECT_EQ(rig.LocalScreen().RowText(1).substr(0, 5), "Hello");
}

// A screen's worth of text, every byte telling where it stands.
std::string NumberedText(std::size_t size) {
  std::string text;
  for (std::size_t i = 0; text.size() < size; ++i) text += std::to_string(i % 10000) + ' ';
  text.resize(size);
  return text;
}

// Written as the screens write: in texts of at most 255 characters.
void WriteInTexts(terminal::Terminal& terminal, std::string_view text) {
  for (std::size_t at = 0; at < text.size(); at += 250) terminal.WriteText(text.substr(at, 250));
}

class WindowTest : public ::testing::TestWithParam<unsigned> {};

// An XOFF in the middle of a screen stops the output with no more than the window on its way,
// and the XON lets the rest go, nothing lost and nothing sent twice.
TEST_P(WindowTest, AnXoffMidScreenStopsTheOutputWithinTheWindowAndXonResumesIt) {
  const unsigned speed = GetParam();
  DoorRig rig(Mode::Remote, kRigStart, speed);
  rig.line.drainBitsPerSecond = rig.port.lineSpeed();
  const std::size_t window = rig.port.Window();
  EXPECT_LE(window * 10 * 1000 / rig.port.lineSpeed(), 100u) << "a tenth of a second of output";
  const std::string text = NumberedText(3000);
  const int64_t lineMs = static_cast<int64_t>(text.size()) * 10 * 1000 / rig.port.lineSpeed();
  const int64_t xoffAt = lineMs / 3, xonAt = lineMs / 3 + 5000;
  std::size_t pendingAtXoff = 0, sentAtXoff = 0;
  rig.clock.At(xoffAt, [&] {
    rig.line.SendNow("\x13");
    pendingAtXoff = rig.line.OutputPending();
    sentAtXoff = rig.Sent().size();
  });
  rig.clock.At(xonAt, [&] { rig.line.SendNow("\x11"); });
  WriteInTexts(rig.terminal, text);
  rig.port.DrainOutput(20);

  EXPECT_LE(pendingAtXoff, window) << "what the line still sends after the XOFF";
  EXPECT_EQ(rig.line.SentBetween(xoffAt + 1, xonAt), "") << "nothing handed on while held";
  EXPECT_EQ(rig.Sent(), text);
  EXPECT_EQ(rig.LocalScreen().Dump(), rig.CallerView().Dump()) << "the sysop saw what the caller got";
  EXPECT_GT(sentAtXoff, 0u);
  // Apart from the pause the text took its time on the line, not more.
  EXPECT_LT(rig.NowMs(), lineMs + (xonAt - xoffAt) + lineMs / 20 + 100);
}

INSTANTIATE_TEST_SUITE_P(Speeds, WindowTest, ::testing::Values(2400u, 38400u),
                         [](const ::testing::TestParamInfo<unsigned>& param) {
                           return "At" + std::to_string(param.param);
                         });

// A line held for good: each piece waits its 20 seconds and is queued anyway, the queue fills
// and drops what finds no room, and after four minutes the line counts as gone. The sysop's
// screen shows all of it.
TEST(WriterTest, AHeldLineFillsTheQueueDropsTheRestAndIsGoneAfterFourMinutes) {
  DoorRig rig(Mode::Remote, kRigStart, 38400);
  rig.line.SendNow("\x13");
  const std::string text = NumberedText(3000);
  WriteInTexts(rig.terminal, text);
  EXPECT_EQ(rig.Sent(), "");
  EXPECT_TRUE(rig.port.txTimeout()) << "bytes were dropped from the full queue";
  EXPECT_TRUE(rig.port.heldTooLong());
  EXPECT_GE(rig.NowMs(), terminal::kLongestHoldMs);
  EXPECT_LT(rig.NowMs(), terminal::kLongestHoldMs + 1000);
  kestrine::testing::CallerScreen all;
  all.Feed(text);
  EXPECT_EQ(rig.LocalScreen().Dump(), all.Dump());
}

// Where the system takes everything at once (a pseudo-terminal), a screen written in many
// texts is held until the next wait and leaves in one write, however many texts it took and
// whatever the queue's own size; one larger than the most held at once leaves in pieces of
// that most, in order.
TEST(WriterTest, AScreenLeavesInOneWriteWhereTheSystemTakesEverythingAtOnce) {
  struct Case {
    const char* name;
    std::size_t size;
    int writes;
  };
  const Case cases[] = {{"a full redraw", 3600, 1}, {"four times the queue", 4000, 1}, {"40000 bytes", 40000, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DoorRig rig(Mode::Remote, kRigStart, 38400);
    // The first screen tells the port that the system holds nothing of what it is given.
    WriteInTexts(rig.terminal, NumberedText(600));
    rig.terminal.BeforeWait();
    const std::size_t sentBefore = rig.Sent().size();
    rig.line.pieces.clear();

    const std::string text = NumberedText(c.size);
    WriteInTexts(rig.terminal, text);
    EXPECT_EQ(rig.line.pieces.size(), static_cast<std::size_t>(c.writes - 1)) << "held until the wait";
    rig.terminal.BeforeWait();
    EXPECT_EQ(rig.line.pieces.size(), static_cast<std::size_t>(c.writes));
    for (const auto& piece : rig.line.pieces) EXPECT_LE(piece.bytes.size(), 16384u);
    EXPECT_EQ(rig.Sent().substr(sentBefore), text);
    EXPECT_EQ(rig.LocalScreen().Dump(), rig.CallerView().Dump());
    EXPECT_EQ(rig.NowMs(), 0) << "nothing waited";
  }
}

// Small texts are held and leave together, but never across a wait: whatever the door does
// that waits without the line sends what is held first.
TEST(WriterTest, HeldOutputLeavesBeforeAnyWait) {
  struct Case {
    const char* name;
    std::function<void(DoorRig&)> wait;
  };
  const Case cases[] = {
      {"a delay", [](DoorRig& rig) { rig.console.DelayMs(3000); }},
      {"a tone", [](DoorRig& rig) { rig.console.Tone(900, 90); }},
      {"a key at the console", [](DoorRig& rig) {
         rig.SysopTypes("k", 2000);
         rig.console.ReadKey();
       }},
      {"a key from the caller", [](DoorRig& rig) {
         rig.line.Send("k", 2000);
         rig.terminal.GetKey();
       }},
      {"a step the door announces", [](DoorRig& rig) {
         rig.terminal.Flush();
         rig.clock.Sleep(2000);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DoorRig rig;
    rig.terminal.WriteText("\x1b[32m Please hold");
    rig.terminal.MoveCursor(1, 2);
    EXPECT_EQ(rig.line.sent, "") << "held so far";
    c.wait(rig);
    ASSERT_FALSE(rig.line.pieces.empty());
    EXPECT_EQ(rig.line.pieces.front().atMs, 0);
    EXPECT_EQ(rig.line.pieces.front().bytes, "\x1b[32m Please hold\x1b[2;1H") << "in one piece";
  }
}

// Records, in one list with the caller's line, when the sysop's terminal is drawn.
class OrderedDisplay : public HostDisplay {
 public:
  explicit OrderedDisplay(std::vector<std::string>& order) : order_(order) {}
  void Write(std::string_view bytes) override {
    order_.emplace_back("sysop");
    written.append(bytes);
  }
  std::string written;

 private:
  std::vector<std::string>& order_;
};

class OrderedLine : public kestrine::testing::FakeLineDevice {
 public:
  OrderedLine(kestrine::testing::VirtualClock& clock, std::vector<std::string>& order)
      : FakeLineDevice(clock), order_(order) {}
  std::size_t Write(const uint8_t* bytes, std::size_t count) override {
    order_.emplace_back("caller");
    return FakeLineDevice::Write(bytes, count);
  }

 private:
  std::vector<std::string>& order_;
};

// The caller never waits for the sysop's copy of his screen: at every wait what is held for
// the line leaves first, and the sysop's terminal is drawn after it, showing all of it.
TEST(WriterTest, TheCallerIsServedBeforeTheSysopsScreenAtEveryWait) {
  struct Case {
    const char* name;
    std::function<void(Terminal&, kestrine::testing::ScriptedKeyboard&, kestrine::testing::FakeLineDevice&)> wait;
  };
  const Case cases[] = {
      {"a delay", [](Terminal& t, auto&, auto&) { t.console().DelayMs(3000); }},
      {"a tone", [](Terminal& t, auto&, auto&) { t.console().Tone(900, 90); }},
      {"a key at the console", [](Terminal& t, auto& keyboard, auto&) {
         keyboard.Type("k", 2000);
         t.console().ReadKey();
       }},
      {"a key from the caller", [](Terminal& t, auto&, auto& line) {
         line.Send("k", 2000);
         t.GetKey();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> order;
    kestrine::testing::VirtualClock clock(kRigStart);
    kestrine::testing::ScriptedKeyboard keyboard{clock};
    OrderedDisplay display(order);
    OrderedLine line(clock, order);
    LocalConsole console{keyboard, clock, clock, &display};
    ComPort port{line, clock, clock};
    Terminal terminal{console, port, clock, clock};
    port.AllocateQueues(1000, 1000);
    ASSERT_TRUE(port.OpenPort(1, 38400));
    order.clear();
    display.written.clear();

    terminal.WriteText("\x1b[2J\x1b[2;3HPlease hold");
    c.wait(terminal, keyboard, line);
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order.front(), "caller");
    EXPECT_EQ(order.back(), "sysop");
    EXPECT_TRUE(kestrine::testing::ScreenMatches(console.screen(), "\n  Please hold"));
    kestrine::testing::CallerScreen sysopSees;
    sysopSees.Feed(display.written);
    EXPECT_TRUE(kestrine::testing::ScreenMatches(sysopSees.model(), "\n  Please hold"));
  }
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
    EXPECT_EQ(rig.Sent(), c.bytes);
    EXPECT_EQ(rig.console.CursorColumn(), c.column);
    EXPECT_EQ(rig.console.CursorRow(), c.row);
    EXPECT_EQ(rig.CallerView().CursorColumn(), c.column);
    EXPECT_EQ(rig.CallerView().CursorRow(), c.row);
  }
}

}  // namespace
}  // namespace kestrine::terminal
