/*
 * Tests the filter that turns code page 437 screen text into UTF-8 and composes anew the few
 * terminal sequences it lets through. A table compares exact results, sequence by sequence.
 * Hostile and random texts, which have no exact result written down, go through
 * ExpectOnlySafeBytes instead; it walks the output and fails on anything outside the permitted
 * set.
 */
#include "setup/safe_ansi.h"

#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>

#include "common/cp437.h"

namespace kestrine::setup {
namespace {

using namespace std::string_literals;

struct FilterCase {
  const char* name;
  std::string in;
  std::string out;
};

// A literal is split after a hex escape when the next character is also a hex digit, or the escape
// would swallow it. The s suffix keeps the zero byte, where a plain literal would end the string.
const FilterCase kCases[] = {
    {"plain text and line ends", "Hello\r\nWorld\n", "Hello\r\nWorld\n"},
    {"backspace passes", "ab\bc", "ab\bc"},
    {"box characters as UTF-8", "\xC9\xCD\xBB", "\u2554\u2550\u2557"},
    {"glyphs of control codes", "\x01\x03\x09", "\u263A\u2665\u25CB"},
    {"a zero byte is a blank", "a\0b"s, "a b"},
    {"the bell is dropped", "a\x07" "b", "ab"},
    {"byte 0x9B is a cent sign, not a control", "\x9B" "6n", "\u00A2" "6n"},
    {"colours pass", "\x1B[1;31mRed", "\x1B[1;31mRed"},
    {"every DOS attribute passes", "\x1B[0;1;5;7;30;37;40;47m", "\x1B[0;1;5;7;30;37;40;47m"},
    {"no parameter is a reset", "\x1B[m", "\x1B[0m"},
    {"an empty parameter is a reset", "\x1B[;1m", "\x1B[0;1m"},
    {"other attributes are left out", "\x1B[4;32;90;100m", "\x1B[32m"},
    {"only other attributes: nothing", "\x1B[4m", ""},
    {"extended colour numbers are not attributes", "\x1B[38;5;1;32m", "\x1B[32m"},
    {"a true colour is skipped whole", "\x1B[48;2;1;5;7m", ""},
    {"cursor position", "\x1B[5;10H", "\x1B[5;10H"},
    {"cursor position with f", "\x1B[5;10f", "\x1B[5;10H"},
    {"cursor home", "\x1B[H", "\x1B[1;1H"},
    {"cursor position kept on the screen", "\x1B[99;200H\x1B[0;0H", "\x1B[25;80H\x1B[1;1H"},
    {"cursor moves", "\x1B[3A\x1B[B\x1B[2C\x1B[999D", "\x1B[3A\x1B[1B\x1B[2C\x1B[80D"},
    {"save and restore", "\x1B[s\x1B[u", "\x1B[s\x1B[u"},
    {"clear screen homes the cursor", "\x1B[2J", "\x1B[2J\x1B[H"},
    {"other clears are dropped", "\x1B[J\x1B[1J", ""},
    {"clear to end of line", "\x1B[K\x1B[2K", "\x1B[K\x1B[K"},
    {"status report is dropped", "a\x1B[6nb", "ab"},
    {"private modes are dropped", "\x1B[?1049h\x1B[?25l", ""},
    {"device attributes are dropped", "\x1B[c\x1B[>c", ""},
    {"sequences with intermediates are dropped", "\x1B[1 q\x1B[2$p", ""},
    {"character set switch is dropped", "\x1B(0q", "q"},
    {"Ctrl-Z ends the text", "ab\x1A" "cd", "ab"},
    {"a sequence cut off at the end is dropped", "ab\x1B[1;3", "ab"},
};

TEST(SafeScreenText, ReComposesOnlyTheDosSequences) {
  for (const FilterCase& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SafeScreenText(c.in), c.out);
  }
}

// Whatever a file holds, the terminal receives UTF-8 characters, CR, LF, BS and the
// sequences the filter composes, nothing else.
void ExpectOnlySafeBytes(const std::string& out) {
  static const std::regex kComposed(R"(^\x1B\[(\d+(;\d+)*m|\d+;\d+H|\d+[ABCD]|s|u|2J|K))");
  for (std::size_t i = 0; i < out.size();) {
    auto byte = static_cast<unsigned char>(out[i]);
    if (byte == 0x1B) {
      std::smatch match;
      // The pattern sees 24 bytes at most, so a composed sequence has to end within them to match.
      std::string rest = out.substr(i, 24);
      ASSERT_TRUE(std::regex_search(rest, match, kComposed)) << "uncomposed sequence at " << i;
      i += static_cast<std::size_t>(match.length(0));
      continue;
    }
    Utf8Step step = DecodeUtf8(std::string_view(out).substr(i));
    ASSERT_NE(step.character, kUtf8Invalid) << "broken UTF-8 at " << i;
    ASSERT_NE(step.character, kUtf8Incomplete) << "cut UTF-8 at " << i;
    char32_t c = step.character;
    // The range from 0x80 to 0x9F counts as control too: U+009B is valid UTF-8, yet a terminal may
    // take it for the start of a sequence.
    bool control = c < 0x20 || (c >= 0x7F && c < 0xA0);
    ASSERT_TRUE(!control || c == '\r' || c == '\n' || c == '\b') << "control " << static_cast<unsigned>(c) << " at " << i;
    i += step.length;
  }
}

TEST(SafeScreenText, NoFileCanCommandTheTerminal) {
  const std::string hostile[] = {
      "\x1B]0;new title\x07",     "\x1B]52;c;ZXZpbA==\x1B\\", "\x1BP$q m\x1B\\", "\x1B[6n\x1B[21t",
      "\x1B[?2004h\x1B[?1000h",  "\x9B" "31m\x90q\x9D" "0;x", "\x1B#8\x1B" "c",   "\x1B[99999999999;1H",
      "\x1B[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;30m",
  };
  // A failed ASSERT in the helper leaves the helper alone, so the remaining texts are still tried.
  for (const std::string& text : hostile) {
    SCOPED_TRACE(text);
    ExpectOnlySafeBytes(SafeScreenText(text));
  }
  // The fixed seed lets a failing round be repeated.
  std::mt19937 random(1987);
  std::uniform_int_distribution<int> pick(0, 255);
  const char favourites[] = "\x1B[;0123456789?>m HJKsuABCDf\x18\x1A\x07";
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    for (int i = 0; i < 40; ++i) {
      int roll = pick(random);
      // Half the rolls pick a byte that matters to the parser, so that whole sequences turn up
      // often; the rest draw again from all 256 values. The 1 taken from sizeof keeps the
      // literal's closing zero out.
      text += roll < 128 ? favourites[roll % (sizeof favourites - 1)] : static_cast<char>(pick(random));
    }
    ExpectOnlySafeBytes(SafeScreenText(text));
  }
}

}  // namespace
}  // namespace kestrine::setup
