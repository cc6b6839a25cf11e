/*
 * Plays terminal byte strings into a screen interpreter and checks the glyphs, colours and cursor
 * that result. The first two tables go through CallerScreen and compare with fixed expectations.
 * The text run table and the random mixtures feed the same pieces to an AnsiScreen and to a
 * BytePath, each with its own model, and require the two models to agree. The remaining tests
 * cover clearing, bell counting, input split at each byte, and noise after which the screen must
 * still obey. Columns and rows count from 1 throughout.
 */
#include "door/terminal/ansi_screen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <vector>

#include "tests/support/caller_screen.h"

namespace kestrine::terminal {
namespace {

using kestrine::testing::Attributes;
using kestrine::testing::CallerScreen;
using kestrine::testing::ScreenMatches;

// The screen string holds rows joined by newlines, with trailing blanks and trailing empty rows
// left out, so an empty string stands for a blank screen. A glyph on row 3 needs two newlines
// before it.
struct Case {
  const char* name;
  std::string bytes;
  std::string screen;  // golden rows
  int column, row;     // the cursor afterwards
};

// googletest finds this overload by argument lookup and prints the name in failure messages;
// without it the parameter would appear as a dump of raw bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class AnsiScreenCases : public ::testing::TestWithParam<Case> {};

TEST_P(AnsiScreenCases, LeavesThisScreenAndCursor) {
  CallerScreen screen;
  screen.Feed(GetParam().bytes);
  EXPECT_TRUE(ScreenMatches(screen.model(), GetParam().screen));
  EXPECT_EQ(screen.CursorColumn(), GetParam().column);
  EXPECT_EQ(screen.CursorRow(), GetParam().row);
}

// In moves_with_counts the cursor starts at row 5, column 10, goes up 2 to row 3, right 3 to
// column 13, down 1 to row 4 and left 4 to column 9; X lands there and leaves the cursor at 10,4.
// Erasing towards a start includes the cursor's own cell: erase_line_start stands on column 4 of
// abcdef and blanks four cells, leaving ef. Eighty dashes already move the cursor to row 2, so the
// CR LF after them leads to row 3 and row 2 stays blank.
INSTANTIATE_TEST_SUITE_P(
    Sequences, AnsiScreenCases,
    ::testing::Values(
        Case{"text", "Hello", "Hello", 6, 1},
        Case{"crlf", "ab\r\ncd", "ab\ncd", 3, 2},
        Case{"bare_lf_keeps_column", "ab\ncd", "ab\n  cd", 5, 2},
        Case{"cr_overprints", "abc\rX", "Xbc", 2, 1},
        Case{"backspace_moves_only", "abc\b\bX", "aXc", 3, 1},
        Case{"bell_is_no_glyph", "a\ab", "ab", 3, 1},
        Case{"position_row_first", "\x1b[10;21HX", "\n\n\n\n\n\n\n\n\n                    X", 22, 10},
        Case{"position_f", "\x1b[2;3fX", "\n  X", 4, 2},
        Case{"position_defaults_home", "abc\x1b[HX", "Xbc", 2, 1},
        Case{"position_zero_is_one", "abc\x1b[0;0HX", "Xbc", 2, 1},
        Case{"position_missing_column", "\x1b[3HX", "\n\nX", 2, 3},
        Case{"position_clamped", "\x1b[99;200H", "", 80, 25},
        Case{"moves_with_counts", "\x1b[5;10H\x1b[2A\x1b[3C\x1b[1B\x1b[4DX", "\n\n\n        X", 10, 4},
        Case{"move_default_one", "\x1b[5;10H\x1b[A\x1b[C\x1b[B\x1b[DX", "\n\n\n\n         X", 11, 5},
        Case{"moves_clamped_at_edges", "\x1b[2;2H\x1b[9999A\x1b[9999DX", "X", 2, 1},
        Case{"save_restore", "\x1b[3;4H\x1b[s\x1b[20;1Hzz\x1b[uX",
             "\n\n   X\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\nzz", 5, 3},
        Case{"clear_screen_homes", "junk\x1b[12;40H\x1b[2JX", "X", 2, 1},
        Case{"erase_to_end_of_screen", "abc\r\ndef\x1b[1;2H\x1b[J", "a", 2, 1},
        Case{"erase_to_start_of_screen", "abc\r\ndef\x1b[2;2H\x1b[1J", "\n  f", 2, 2},
        Case{"unknown_erase_mode_ignored", "abc\x1b[7J", "abc", 4, 1},
        Case{"erase_line", "abcdef\x1b[3D\x1b[K", "abc", 4, 1},
        Case{"erase_line_start", "abcdef\x1b[3D\x1b[1K", "    ef", 4, 1},
        Case{"erase_whole_line", "abcdef\x1b[3D\x1b[2K", "", 4, 1},
        Case{"space_y_sequence_dropped", "\x1b[32 Y)es", ")es", 4, 1},
        Case{"blanks_y_sequence_dropped", "\x1b[  YOU LOST", "OU LOST", 8, 1},
        Case{"private_sequence_dropped", "\x1b[?7lA\x1b[?25hB", "AB", 3, 1},
        Case{"unknown_final_dropped", "A\x1b[5nB\x1b[6tC", "ABC", 4, 1},
        Case{"dos_glyphs", "\x03\x04\x05\x06\x0f\x09\x0b\x0c\x7f", "♥♦♣♠☼○♂♀⌂", 10, 1},
        Case{"can_in_text_is_glyph", "\x18\x1a", "↑→", 3, 1},
        Case{"cp437_blocks", "\xb0\xb1\xb2\xdb\xdc\xdf", "░▒▓█▄▀", 7, 1},
        Case{"eighty_columns_then_crlf_leave_blank_row",
             std::string(80, '-') + "\r\nX", std::string(80, '-') + "\n\nX", 2, 3},
        Case{"scroll_at_row_25", "top\x1b[25;1Hbottom\r\nnext", "\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\nbottom\nnext",
             5, 25}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

struct ColourCase {
  const char* name;
  std::string bytes;
  // The low digit is the foreground, with 8 added for bright; the high digit is the background,
  // with 8 added for blink. Bright yellow on magenta is 6 + 8 under 5, so 0x5E. Reverse swaps the
  // colours but leaves bright with the foreground: 1;7 turns 0x0F into 0x78. It also stays in
  // force for later colours, so 32 after 7 puts green in the background and gives 0x20.
  uint8_t attribute;  // of the X written after the bytes
};

// Two digits and the terminator fill the buffer exactly, which is enough because a uint8_t ends at
// ff.
std::string Hex(uint8_t attribute) {
  char text[3];
  std::snprintf(text, sizeof text, "%02x", attribute);
  return text;
}

void PrintTo(const ColourCase& c, std::ostream* out) { *out << c.name; }

class AnsiColourCases : public ::testing::TestWithParam<ColourCase> {};

TEST_P(AnsiColourCases, GivesThisAttribute) {
  CallerScreen screen;
  screen.Feed(GetParam().bytes + "X");
  // Writing the X moved the cursor one column on, so the cell to examine is the one before it.
  // This holds as long as no case writes its X in column 80.
  const int column = screen.CursorColumn() - 1;
  EXPECT_EQ(screen.At(column, screen.CursorRow()).glyph, 'X');
  EXPECT_EQ(Attributes(screen.model(), column, screen.CursorRow(), 1), Hex(GetParam().attribute));
}

// ANSI 30-37 are black red green yellow blue magenta cyan white; PC colours 0,4,2,6,1,5,3,7.
INSTANTIATE_TEST_SUITE_P(
    Rendition, AnsiColourCases,
    ::testing::Values(ColourCase{"default", "", 0x07}, ColourCase{"red", "\x1b[31m", 0x04},
                      ColourCase{"green", "\x1b[32m", 0x02}, ColourCase{"yellow_is_brown", "\x1b[33m", 0x06},
                      ColourCase{"blue", "\x1b[34m", 0x01}, ColourCase{"magenta", "\x1b[35m", 0x05},
                      ColourCase{"cyan", "\x1b[36m", 0x03}, ColourCase{"white", "\x1b[37m", 0x07},
                      ColourCase{"black", "\x1b[30m", 0x00}, ColourCase{"background_cyan", "\x1b[46m", 0x37},
                      ColourCase{"background_red", "\x1b[41m", 0x47},
                      ColourCase{"bright_yellow_on_magenta", "\x1b[1;33;45m", 0x5E},
                      ColourCase{"bright_kept_across_sequences", "\x1b[1m\x1b[36m", 0x0B},
                      ColourCase{"blink", "\x1b[5;31m", 0x84},
                      ColourCase{"reset", "\x1b[1;5;31;44m\x1b[0m", 0x07},
                      ColourCase{"empty_is_reset", "\x1b[1;31m\x1b[m", 0x07},
                      ColourCase{"empty_parameter_is_reset", "\x1b[1;31m\x1b[;32m", 0x02},
                      ColourCase{"reverse", "\x1b[0;31;47;7m", 0x47},
                      ColourCase{"reverse_keeps_bright_on_foreground", "\x1b[1;7m", 0x78},
                      ColourCase{"reverse_then_colour", "\x1b[7m\x1b[32m", 0x20},
                      ColourCase{"bright_with_unknown_38", "\x1b[1;38m", 0x0F},
                      ColourCase{"unknown_values_skipped", "\x1b[2;39;49;90;31;4;22m", 0x04},
                      ColourCase{"card_face", "\x1b[0;31;47m", 0x74},
                      ColourCase{"huge_value_ignored", "\x1b[32;99999999m", 0x02},
                      ColourCase{"malformed_does_not_colour", "\x1b[32 Y", 0x07}),
    [](const ::testing::TestParamInfo<ColourCase>& param) { return std::string(param.param.name); });

// Text between sequences reaches the model a run at a time; bytes fed one at a time take the
// parser's path for each. Both must leave the same cells, colours and cursor.
class BytePath {
 public:
  // The parser is a member and outlives the call, so a sequence begun in one Feed can be finished
  // by the next, as the split cases need.
  void Feed(std::string_view bytes) {
    for (char c : bytes) parser_.Feed(static_cast<uint8_t>(c), interpreter_);
  }
  const ScreenModel& model() const { return model_; }

 private:
  // Must be declared before interpreter_, which is constructed from it; members are initialised in
  // the order of their declaration.
  ScreenModel model_;
  AnsiScreen interpreter_{model_};
  AnsiParser parser_;
};

// Every row's glyphs and colours and the cursor, so that a difference shows where it is.
std::string Describe(const ScreenModel& model) {
  std::string text;
  for (int row = 1; row <= ScreenModel::kRows; ++row) {
    text += model.RowText(row) + "|" + Attributes(model, 1, row, ScreenModel::kColumns) + "\n";
  }
  return text + "cursor " + std::to_string(model.CursorColumn()) + "," + std::to_string(model.CursorRow()) +
         " attribute " + Hex(model.attribute());
}

// Compares cells directly, without building the long text of Describe, because the random test
// calls it after each piece it feeds. The current attribute is compared too: a difference there
// would otherwise stay hidden until the next glyph is written.
bool SameModel(const ScreenModel& a, const ScreenModel& b) {
  for (int row = 1; row <= ScreenModel::kRows; ++row) {
    for (int column = 1; column <= ScreenModel::kColumns; ++column) {
      if (!(a.At(column, row) == b.At(column, row))) return false;
    }
  }
  return a.CursorColumn() == b.CursorColumn() && a.CursorRow() == b.CursorRow() && a.attribute() == b.attribute();
}

// Since 80 is not a multiple of 26, neighbouring full rows start with different letters: the first
// with a, the second with c. A run placed one row or one column off therefore shows in the
// comparison.
std::string Letters(std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += static_cast<char>('a' + i % 26);
  return text;
}

struct RunCase {
  const char* name;
  // Each string is handed over in a Feed call of its own, so where the strings are divided is part
  // of the case.
  std::vector<std::string> feeds;
  int column, row;  // the cursor afterwards
};

void PrintTo(const RunCase& c, std::ostream* out) { *out << c.name; }

class TextRunCases : public ::testing::TestWithParam<RunCase> {};

// Agreement alone would also pass if both paths made the same mistake, so the cursor is checked
// against fixed numbers as well. In crosses_the_last_row 20 letters start at column 75 of row 25:
// six reach column 80, the screen scrolls, and the other 14 leave the cursor at column 15. A byte
// that breaks off a sequence can count as text: 0xdb inside one is a glyph, so with the four
// letters of text the cursor ends at column 6, whereas 0x18 inside one takes no column.
TEST_P(TextRunCases, LeaveWhatByteByByteLeaves) {
  ScreenModel model;
  AnsiScreen runs(model);
  BytePath bytes;
  for (const std::string& feed : GetParam().feeds) {
    runs.Feed(feed);
    bytes.Feed(feed);
  }
  EXPECT_EQ(Describe(model), Describe(bytes.model()));
  EXPECT_EQ(model.CursorColumn(), GetParam().column);
  EXPECT_EQ(model.CursorRow(), GetParam().row);
}

// The model wraps as soon as column 80 is written (no wrap waits for the next glyph), so a
// run that starts right after column 80 starts on the next row.
INSTANTIATE_TEST_SUITE_P(
    Edges, TextRunCases,
    ::testing::Values(
        RunCase{"ends_at_column_80", {"\x1b[3;71H" + Letters(10)}, 1, 4},
        RunCase{"starts_at_column_80", {"\x1b[3;80Hab"}, 2, 4},
        RunCase{"after_column_80_was_written", {"\x1b[3;71H" + Letters(10), "next"}, 5, 4},
        RunCase{"ends_at_the_bottom_right_and_scrolls", {"top\x1b[25;71H" + Letters(10)}, 1, 25},
        RunCase{"crosses_the_last_row", {"top\x1b[25;75H" + Letters(20)}, 15, 25},
        RunCase{"over_many_rows_from_row_24", {"\x1b[44m\x1b[24;5H" + Letters(400)}, 5, 25},
        RunCase{"longer_than_the_screen", {Letters(80 * 25 + 37)}, 38, 25},
        RunCase{"eighty_then_crlf", {Letters(80) + "\r\nX"}, 2, 3},
        RunCase{"eighty_then_erase_line", {"\x1b[2;1H" + Letters(80) + "\x1b[K"}, 1, 3},
        RunCase{"in_colours", {"\x1b[1;33;44mbright\x1b[0mplain\x1b[7mreversed"}, 20, 1},
        RunCase{"split_across_feeds", {"abc", "def", Letters(77)}, 4, 2},
        RunCase{"sequence_split_across_feeds", {"\x1b[1", ";31mRED", "\x1b", "[2CX"}, 7, 1},
        RunCase{"controls_between_runs", {"abc\r\ndef\bX\aY\nZ"}, 6, 3},
        RunCase{"glyph_controls_and_cancels_inside", {"ab\x18" "cd\x1a\x09\x01\x7f\xff"}, 11, 1},
        RunCase{"cp437_byte_ends_a_sequence", {"\x1b[3\xdbtext"}, 6, 1},
        RunCase{"cancel_inside_a_sequence", {"\x1b[3\x18" "5D"}, 3, 1}),
    [](const ::testing::TestParamInfo<RunCase>& param) { return std::string(param.param.name); });

// The fixed seed makes a failing round come back on the next run with the same standard library.
// Another library may draw different numbers, because the standard leaves the algorithm of the
// distributions open.
TEST(AnsiScreen, RandomMixturesLeaveWhatByteByByteLeaves) {
  std::mt19937 random(1411);
  // Both bounds are included, which is why the index draws below end at size() - 1.
  auto draw = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  // The last entry lacks a final byte, so whatever is drawn next is read in the middle of a
  // sequence.
  const std::vector<std::string> sequences = {"\x1b[0m", "\x1b[1;33;45m", "\x1b[7m", "\x1b[5;31m", "\x1b[2J",
                                              "\x1b[K", "\x1b[1K", "\x1b[J", "\x1b[s", "\x1b[u", "\x1b[3A",
                                              "\x1b[B", "\x1b[12C", "\x1b[D", "\x1b[25;75H", "\x1b[24;1H",
                                              "\x1b[1;80H", "\x1b[?7h", "\x1b[32 Y", "\x1b(", "\x1b[1;"};
  // The lone escape at the end starts a sequence that the following random bytes continue or break
  // off.
  const std::string controls = "\r\n\b\a\x18\x1a\x1b";
  for (int round = 0; round < 200; ++round) {
    std::string bytes;
    // A piece is added whole, so the text may pass 3000 bytes, by at most 249.
    while (bytes.size() < 3000) {
      switch (draw(0, 3)) {
        case 0: case 1: {
          // Mostly runs that reach or pass the row's end.
          const int length = draw(0, 3) == 0 ? draw(70, 250) : draw(1, 20);
          // Starts at 0x20 so that control bytes come from the other branches and a run stays
          // unbroken, unless an unfinished sequence before it takes its first bytes.
          for (int i = 0; i < length; ++i) bytes += static_cast<char>(draw(0x20, 0xFF));
          break;
        }
        case 2: bytes += sequences[static_cast<std::size_t>(draw(0, static_cast<int>(sequences.size()) - 1))]; break;
        default: bytes += controls[static_cast<std::size_t>(draw(0, static_cast<int>(controls.size()) - 1))]; break;
      }
    }
    ScreenModel model;
    AnsiScreen runs(model);
    BytePath byBytes;
    // Fed in pieces cut anywhere, inside runs and sequences alike.
    for (std::size_t at = 0; at < bytes.size();) {
      // At least one byte is taken, so the loop ends; the minimum keeps the last piece within the
      // text.
      const std::size_t length = std::min(bytes.size() - at, static_cast<std::size_t>(draw(1, 300)));
      const std::string_view feed = std::string_view(bytes).substr(at, length);
      runs.Feed(feed);
      byBytes.Feed(feed);
      at += length;
      // Checking after each piece places the first difference within the last 300 bytes. The two
      // descriptions are built just when the assertion fails.
      ASSERT_TRUE(SameModel(model, byBytes.model()))
          << "round " << round << " after byte " << at << "\n" << Describe(model) << "\n" << Describe(byBytes.model());
    }
  }
}

TEST(AnsiScreen, ClearScreenUsesTheCurrentBackground) {
  CallerScreen screen;
  // The first clear works with a black background, the second with blue, so a clear that kept the
  // old cell colours would leave 0x07. The expected 0x17 is blue under the default foreground, and
  // the blank at 1,1 shows that the X is gone as well.
  screen.Feed("\x1b[40m\x1b[2J\x1b[44mX\x1b[2J");
  EXPECT_EQ(screen.At(1, 1), (Cell{' ', 0x17}));
  EXPECT_EQ(screen.At(80, 25), (Cell{' ', 0x17}));
}

TEST(AnsiScreen, BellsAreCounted) {
  ScreenModel model;
  AnsiScreen screen(model);
  // The second bell rings inside a sequence. It has to be counted without ending the sequence, or
  // 1m would be printed and the cursor would leave column 1. Taking the bells also resets the
  // count, hence the zero on the second call.
  screen.Feed("\a\x1b[\a1m\a");
  EXPECT_EQ(screen.TakeBells(), 3);
  EXPECT_EQ(screen.TakeBells(), 0);
  EXPECT_EQ(model.CursorColumn(), 1);
}

TEST(AnsiScreen, SplitFeedsGiveTheSameScreen) {
  const std::string bytes = "\x1b[0;1;33;45m\x1b[2J\x1b[10;21HName\x1b[31m:\x1b[s\x1b[3B\x1b[u!";
  CallerScreen whole, split;
  whole.Feed(bytes);
  for (char c : bytes) split.Feed(std::string_view(&c, 1));
  EXPECT_EQ(split.Dump(), whole.Dump());
  // The eight cells from column 20 take in Name at 21 to 24, the colon at 25, the exclamation mark
  // written at the restored position 26, and a blank on either side, so a colour that spills over
  // is noticed.
  EXPECT_EQ(Attributes(split.model(), 20, 10, 8), Attributes(whole.model(), 20, 10, 8));
  EXPECT_EQ(split.CursorColumn(), whole.CursorColumn());
}

TEST(AnsiScreen, RandomBytesKeepTheModelSound) {
  std::mt19937 random(2026);
  // Bytes weighted towards the ones sequences are made of, so that many sequences form.
  const std::string alphabet = "\x1b\x1b\x1b[[[;;0123456789ABCDHJKfmsu ?\r\n\b\a\x18\x1a\xdb";
  std::uniform_int_distribution<int> pick(0, static_cast<int>(alphabet.size()) - 1);
  std::uniform_int_distribution<int> anyByte(0, 255);
  std::uniform_int_distribution<int> coin(0, 3);
  // One screen serves all rounds, so a sequence left open by one round runs on into the next.
  CallerScreen screen;
  for (int round = 0; round < 3000; ++round) {
    std::string noise;
    for (int i = 0; i < 40; ++i) {
      // About one byte in four can have any value; the rest come from the weighted alphabet.
      noise += coin(random) == 0 ? static_cast<char>(anyByte(random)) : alphabet[static_cast<std::size_t>(pick(random))];
    }
    screen.Feed(noise);
    ASSERT_GE(screen.CursorColumn(), 1);
    ASSERT_LE(screen.CursorColumn(), ScreenModel::kColumns);
    ASSERT_GE(screen.CursorRow(), 1);
    ASSERT_LE(screen.CursorRow(), ScreenModel::kRows);
  }
  // Afterwards the screen still obeys: cancel whatever was in progress, reset, clear, write.
  screen.Feed("\x18\x1b[0m\x1b[2J\x1b[3;5Hok");
  EXPECT_TRUE(ScreenMatches(screen.model(), "\n\n    ok"));
  EXPECT_EQ(screen.At(5, 3).attribute, 0x07);
}

}  // namespace
}  // namespace kestrine::terminal
