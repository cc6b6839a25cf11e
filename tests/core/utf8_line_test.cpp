// The real door on a pseudo-terminal whose caller reads UTF-8: the whole call arrives as
// UTF-8 and draws the screen a code page 437 caller sees; with Charset = auto the door finds out
// from the caller's terminal, and a terminal that never answers costs a second and no key.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "door/terminal/line_charset.h"
#include "tests/support/caller_screen.h"
#include "tests/support/door_challenges.h"
#include "tests/support/door_hands.h"
#include "tests/support/door_line.h"
#include "tests/support/utf8_capture.h"

namespace kestrine::testing {
namespace {

using namespace std::chrono_literals;
using Terminal = DoorLine::Options::Terminal;

// The caller's screen as a UTF-8 terminal draws the line.
class Utf8View {
 public:
  explicit Utf8View(DoorLine& door) : door_(door) {}
  // Feeds the line to the capture first and the screen second, since the screen draws what the
  // capture has turned into code page 437.
  const CallerScreen& screen() {
    read_.FeedNew(door_.received());
    screen_.FeedNew(read_.cp437());
    return screen_;
  }
  bool valid() {
    read_.FeedNew(door_.received());
    return read_.valid();
  }
  // Does not read the line itself: it speaks for the bytes fed by the last screen() or valid(), so
  // call one of those first.
  std::size_t firstBad() const { return read_.firstBad(); }
  // Reads until the UTF-8 screen satisfies seen.
  ::testing::AssertionResult ReadUntil(const std::function<bool(const CallerScreen&)>& seen, std::string_view what) {
    // The door's own screen is ignored; seen judges the screen drawn from UTF-8, brought up to
    // date at each look.
    return door_.ReadUntil([&](const CallerScreen&) { return seen(screen()); }, what);
  }

 private:
  DoorLine& door_;
  Utf8Capture read_;
  CallerScreen screen_;
};

DoorLine::Options AnsweringAs(Terminal terminal) {
  DoorLine::Options options;
  options.terminal = terminal;
  return options;
}

// For waits that search the raw bytes of the line, where code page 437 text has to be looked for
// in its UTF-8 form.
std::string OnUtf8Line(std::string_view cp437) {
  std::string line;
  terminal::AppendLineBytes(terminal::LineCharset::Utf8, cp437, line);
  return line;
}

// Every cell the same glyph in the same colours.
::testing::AssertionResult SameCells(const CallerScreen& got, const CallerScreen& want) {
  // The text goes first, so that a wrong glyph shows both screens whole; the colours follow row by
  // row, with rows and columns counted from 1.
  if (got.Dump() != want.Dump()) {
    return ::testing::AssertionFailure() << "UTF-8 screen:\n" << got.Dump() << "\ncode page 437 screen:\n" << want.Dump();
  }
  for (int row = 1; row <= terminal::ScreenModel::kRows; ++row) {
    const std::string a = Attributes(got.model(), 1, row, terminal::ScreenModel::kColumns);
    const std::string b = Attributes(want.model(), 1, row, terminal::ScreenModel::kColumns);
    if (a != b) return ::testing::AssertionFailure() << "row " << row << " colours " << a << " against " << b;
  }
  return ::testing::AssertionSuccess();
}

// Counts matches that do not overlap, as the search goes on behind each one: "aa" is found twice
// in "aaaa". The part must not be empty, or the search would never move on.
std::size_t Occurrences(const std::string& text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

bool AllSuitsCame(const std::string& received) {
  // The third mark is U+263C, the glyph of code page 437 byte 0F, and not the club sign of byte
  // 05.
  for (std::string_view suit : {"\u2665", "\u2666", "\u263C", "\u2660"}) {
    if (received.find(suit) == std::string::npos) return false;
  }
  return true;
}

TEST(Utf8Line, AWholeCallIsUtf8AndDrawsTheCodePage437Screen) {
  BbsDirectory plain;
  DoorLine cp437(plain.path());
  ASSERT_TRUE(SignOnToMainMenu(cp437, CallerKind::New));

  BbsDirectory bbs;
  bbs.Write("KESTRINE.INI", "Charset = utf8\n");
  DoorLine door(bbs.path(), AnsweringAs(Terminal::Utf8));
  Utf8View view(door);
  ASSERT_TRUE(SignOnToMainMenu(door, CallerKind::New));
  EXPECT_TRUE(SameCells(view.screen(), cp437.screen()));
  EXPECT_EQ(door.received().find("\x1b[6n"), std::string::npos) << "utf8 asks nothing";

  // Hands, each held whole, until every suit has come; each drawn as it would be in code page 437.
  for (int hand = 0; hand < 16 && !AllSuitsCame(door.received()); ++hand) {
    door.Send("D");
    HoldPlayer player(door);
    // The marker is code page 437 text, so it is translated before it is looked for among the raw
    // bytes.
    ASSERT_TRUE(door.ReadUntil(OnUtf8Line(player.MarkerUnderCursor())));
    door.Send("\r");
    ASSERT_TRUE(view.ReadUntil(AtResultPrompt, "the hand's result and its Enter prompt"));
    EXPECT_TRUE(ClassShown(view.screen()).has_value()) << view.screen().Dump();
    door.Send("\r");
    ASSERT_TRUE(door.ReadUntil(kMainMenuReady));
  }
  // The loop also ends after 16 hands, so the suits are checked once more here.
  EXPECT_TRUE(AllSuitsCame(door.received()));
  // Bytes below 80 hex are valid UTF-8 as they stand, so valid() would let a bare 03 pass; only
  // this count finds a suit sent untranslated.
  EXPECT_EQ(Occurrences(door.received(), "\x03") + Occurrences(door.received(), "\x04") +
                Occurrences(door.received(), "\x06") + Occurrences(door.received(), "\x0F"),
            0u)
      << "no suit as its code page 437 byte";
  // Quitting comes first so that the check of the bytes covers the end of the call too.
  ASSERT_TRUE(QuitFromMainMenu(door));
  EXPECT_TRUE(view.valid()) << "a byte that is no UTF-8 at " << view.firstBad();
}

struct AutoCase {
  const char* name;
  Terminal terminal;
  // Whether the call must arrive as UTF-8; if not, it must hold bytes that are no UTF-8.
  bool utf8;
  // The whole message as the log has it, from behind the ": " to the end of the line.
  std::string logLine;
};

void PrintTo(const AutoCase& c, std::ostream* os) { *os << c.name; }

class AutoCharset : public ::testing::TestWithParam<AutoCase> {};

TEST_P(AutoCharset, IsFoundFromTheCallersTerminal) {
  const AutoCase& c = GetParam();
  BbsDirectory bbs;
  bbs.Write("KESTRINE.INI", "Charset = auto\n");
  // Taken before the door starts, so the time measured holds its start and the first screens as
  // well as the wait for the answer.
  const auto start = std::chrono::steady_clock::now();
  DoorLine door(bbs.path(), AnsweringAs(c.terminal));
  // The key below is sent only once the question is out, so that it falls into the wait and not
  // before it.
  ASSERT_TRUE(door.ReadUntil("\x1b[6n"));
  // Typed while the door waits for the answer: it answers the ANSI notice.
  door.Send("\r");
  ASSERT_TRUE(door.ReadUntil("Press Any Key To Continue"));
  ASSERT_TRUE(door.ReadUntil("DO YOU HAVE A COLOUR MONITOR")) << "the key typed during the wait was read";
  const auto waited = std::chrono::steady_clock::now() - start;
  if (c.terminal == Terminal::Silent) {
    EXPECT_GE(waited, 1s);
  } else {
    EXPECT_LT(waited, 1s) << "an answer ends the wait";
  }
  door.Send("Y");
  ASSERT_TRUE(door.ReadUntil("\x1b[23;19H"));
  door.Send(" ");
  ASSERT_TRUE(door.ReadUntil("Checking user file.....please hold....."));
  door.Send("\r");
  ASSERT_TRUE(door.ReadUntil("WELCOME to The Kestrine Poker"));
  door.Send("\r");
  ASSERT_TRUE(door.ReadUntil("Press Enter to Continue"));
  door.Send("\r");
  ASSERT_TRUE(door.ReadUntil(" -> "));
  door.Send("10\r");
  ASSERT_TRUE(door.ReadUntil(kMainMenuReady));
  ASSERT_TRUE(QuitFromMainMenu(door));

  Utf8Capture read;
  read.FeedNew(door.received());
  EXPECT_EQ(read.valid(), c.utf8);
  // Either rule will do, single or double. The single one is E2 94 80 in UTF-8 but the one byte C4
  // in code page 437, so it cannot be found on an untranslated line.
  EXPECT_EQ(door.received().find("\u2500") != std::string::npos || door.received().find("\u2550") != std::string::npos,
            c.utf8);
  const std::string log = bbs.Read("kestrine.log");
  // The line end is part of the search, so a message that merely begins like the expected one does
  // not pass.
  EXPECT_NE(log.find(": " + c.logLine + "\n"), std::string::npos) << log;
}

// The last two cases get the same bytes; the length of the wait and the log line tell them apart.
INSTANTIATE_TEST_SUITE_P(
    Terminals, AutoCharset,
    ::testing::Values(AutoCase{"Utf8Terminal", Terminal::Utf8, true, "caller's terminal: UTF-8"},
                      AutoCase{"CodePage437Terminal", Terminal::Cp437, false, "caller's terminal: code page 437"},
                      AutoCase{"SilentTerminal", Terminal::Silent, false,
                               "caller's terminal did not answer; code page 437"}),
    [](const ::testing::TestParamInfo<AutoCase>& param) { return param.param.name; });

}  // namespace
}  // namespace kestrine::testing
