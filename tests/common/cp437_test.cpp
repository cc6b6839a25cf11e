/*
 * Checks the mapping between code page 437 bytes and Unicode, for single characters and for UTF-8
 * strings. Bytes 1 to 255 must each have a character of their own and come back from it unchanged.
 * Byte 0 is the exception, as it shares the blank with 0x20. Fixed glyphs then pin the mapping
 * itself, which round trips alone can't do, and broken input must give a question mark.
 */
#include "common/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace kestrine {
namespace {

TEST(Cp437, EveryByteHasItsOwnCharacterAndComesBack) {
  std::set<char32_t> seen;
  // Starts at 1 because byte 0 maps to the blank that comes back as 0x20; it would break both the
  // uniqueness and the round trip.
  for (int byte = 1; byte < 256; ++byte) {
    SCOPED_TRACE(byte);
    const char32_t character = Cp437ToUnicode(static_cast<uint8_t>(byte));
    EXPECT_NE(character, 0u);
    EXPECT_TRUE(seen.insert(character).second) << "two bytes share a character";
    ASSERT_EQ(UnicodeToCp437(character), static_cast<uint8_t>(byte));
  }
}

TEST(Cp437, ZeroShowsAsBlank) {
  EXPECT_EQ(Cp437ToUnicode(0), U' ');
  EXPECT_EQ(Cp437ToUtf8(0), " ");
  EXPECT_EQ(UnicodeToCp437(U' '), 0x20);
}

TEST(Cp437, Utf8RoundTripsEveryByte) {
  for (int byte = 1; byte < 256; ++byte) {
    SCOPED_TRACE(byte);
    const std::string utf8 = Cp437ToUtf8(static_cast<uint8_t>(byte));
    EXPECT_EQ(Utf8StringToCp437(utf8), std::string(1, static_cast<char>(byte)));
  }
}

TEST(Cp437, KnownGlyphs) {
  struct Case {
    uint8_t byte;
    const char* utf8;
  };
  const Case cases[] = {
      {0x01, "☺"}, {0x03, "♥"}, {0x04, "♦"}, {0x05, "♣"}, {0x06, "♠"}, {0x09, "○"}, {0x0F, "☼"},
      {0x18, "↑"}, {0x1B, "←"}, {0x1F, "▼"}, {0x7F, "⌂"}, {0x80, "Ç"}, {0xB0, "░"}, {0xB1, "▒"},
      {0xB2, "▓"}, {0xC4, "─"}, {0xCD, "═"}, {0xDB, "█"}, {0xDC, "▄"}, {0xDF, "▀"}, {0xE1, "ß"},
      {0xE3, "π"}, {0xFE, "■"}, {0xFF, "\u00A0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.byte);
    EXPECT_EQ(Cp437ToUtf8(c.byte), c.utf8);
  }
}

TEST(Cp437, StringToUtf8AndBack) {
  const std::string bytes = "\xDB\xB0 Hold \x03\x04\x05\x06\r\n";
  const std::string utf8 = Cp437StringToUtf8(bytes);
  EXPECT_EQ(utf8, "█░ Hold ♥♦♣♠♪◙");
  // CR and LF come back as their glyphs' bytes: the same bytes.
  EXPECT_EQ(Utf8StringToCp437(utf8), bytes);
}

TEST(Cp437, ForeignAndBrokenUtf8BecomeTheUnknownByte) {
  struct Case {
    const char* name;
    std::string utf8;
    std::string cp437;
  };
  // Each broken piece gives one question mark however many bytes it has: the two bytes of the
  // overlong slash become a single one. A sequence cut short must not swallow what follows, so E2
  // 96 z keeps its z.
  const Case cases[] = {
      {"not in the code page", "a\u20ACb", "a?b"},
      {"stray continuation byte", "a\x80" "b", "a?b"},
      {"overlong encoding of a slash", "\xC0\xAF", "?"},
      {"cut short at the end", "ab\xE2\x96", "ab?"},
      {"cut short before ASCII", "\xE2\x96z", "?z"},
      {"surrogate", "\xED\xA0\x80", "?"},
      {"beyond Unicode", "\xF4\x90\x80\x80", "?"},
      {"invalid lead byte", "\xFF", "?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf8StringToCp437(c.utf8), c.cp437);
  }
}

}  // namespace
}  // namespace kestrine
