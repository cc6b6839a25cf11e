#include "door/terminal/ansi_screen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "tests/support/caller_screen.h"

namespace kestrine::terminal {
namespace {

using kestrine::testing::Attributes;
using kestrine::testing::CallerScreen;
using kestrine::testing::ScreenMatches;

struct Case {
  const char* name;
  std::string bytes;
  std::string screen;  // golden rows
  int column, row;     // the cursor afterwards
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class AnsiScreenCases : public ::testing::TestWithParam<Case> {};

TEST_P(AnsiScreenCases, LeavesThisScreenAndCursor) {
  CallerScreen screen;
  screen.Feed(GetParam().bytes);
  EXPECT_TRUE(ScreenMatches(screen.model(), GetParam().screen));
  EXPECT_EQ(screen.CursorColumn(), GetParam().column);
  EXPECT_EQ(screen.CursorRow(), GetParam().row);
}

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
  uint8_t attribute;  // of the X written after the bytes
};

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

TEST(AnsiScreen, ClearScreenUsesTheCurrentBackground) {
  CallerScreen screen;
  screen.Feed("\x1b[40m\x1b[2J\x1b[44mX\x1b[2J");
  EXPECT_EQ(screen.At(1, 1), (Cell{' ', 0x17}));
  EXPECT_EQ(screen.At(80, 25), (Cell{' ', 0x17}));
}

TEST(AnsiScreen, BellsAreCounted) {
  ScreenModel model;
  AnsiScreen screen(model);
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
  CallerScreen screen;
  for (int round = 0; round < 3000; ++round) {
    std::string noise;
    for (int i = 0; i < 40; ++i) {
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
