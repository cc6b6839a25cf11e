// The caller's line in UTF-8: each byte of the door's as its character, the door's controls
// kept; the caller's UTF-8 read back to code page 437, a character at a time.
#include "door/terminal/line_charset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrine::terminal {
namespace {

struct GlyphCase {
  const char* name;
  uint8_t byte;
  std::string utf8;
};

void PrintTo(const GlyphCase& c, std::ostream* os) { *os << c.name; }

template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& param) {
  return param.param.name;
}

// Of the bytes below 0x20 listed here, 00, 07, 08, 0A, 0D and 1B go out as themselves, and the
// others become their glyphs, even tab and 0x11. Sizes differ by character: 0xC4 is U+2500 and
// takes three bytes, 0x80 is U+00C7 and takes two. The Nul case builds its string by count,
// because a plain literal would end at the zero and be empty.
const std::vector<GlyphCase> kGlyphCases = {
    {"Hearts", 0x03, "\u2665"},
    {"Diamonds", 0x04, "\u2666"},
    {"Spades", 0x06, "\u2660"},
    {"ClubsAsTheSun", 0x0F, "\u263C"},
    {"SmileOfByte1", 0x01, "\u263A"},
    {"TriangleOfByte31", 0x1F, "\u25BC"},
    {"HouseOfByte127", 0x7F, "\u2302"},
    {"TabIsItsCircle", 0x09, "\u25CB"},
    {"XonIsItsArrow", 0x11, "\u25C4"},
    {"HorizontalLine", 0xC4, "\u2500"},
    {"VerticalLine", 0xB3, "\u2502"},
    {"DoubleCorner", 0xC9, "\u2554"},
    {"FullBlock", 0xDB, "\u2588"},
    {"Shade", 0xB1, "\u2592"},
    {"CedillaOf128", 0x80, "\u00C7"},
    {"NoBreakSpaceOf255", 0xFF, "\u00A0"},
    {"Letter", 'A', "A"},
    {"Nul", 0x00, std::string(1, '\0')},
    {"Bell", 0x07, "\a"},
    {"Backspace", 0x08, "\b"},
    {"LineFeed", 0x0A, "\n"},
    {"CarriageReturn", 0x0D, "\r"},
    {"Escape", 0x1B, "\x1b"},
};

class LineGlyph : public ::testing::TestWithParam<GlyphCase> {};

// The single-byte lookup, the appended text and the computed size must agree, since a size that
// differs from what is really appended would mislead whoever reserves room by it.
TEST_P(LineGlyph, GoesAsItsCharacterAndAControlAsItself) {
  const GlyphCase& c = GetParam();
  EXPECT_EQ(std::string(LineBytesOf(LineCharset::Utf8, c.byte)), c.utf8);
  const std::string text(1, static_cast<char>(c.byte));
  std::string line;
  AppendLineBytes(LineCharset::Utf8, text, line);
  EXPECT_EQ(line, c.utf8);
  EXPECT_EQ(LineSize(LineCharset::Utf8, text), c.utf8.size());
}

INSTANTIATE_TEST_SUITE_P(Utf8, LineGlyph, ::testing::ValuesIn(kGlyphCases),
                         CaseName<GlyphCase>);

// All 256 values are tried, so neither controls nor high bytes may be altered, and the size on the
// line equals the size of the text.
TEST(LineCharset, CodePage437SendsEveryByteAsItIs) {
  std::string all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
  std::string line;
  AppendLineBytes(LineCharset::Cp437, all, line);
  EXPECT_EQ(line, all);
  EXPECT_EQ(LineSize(LineCharset::Cp437, all), all.size());
  for (int i = 0; i < 256; ++i) EXPECT_EQ(LineBytesOf(LineCharset::Cp437, static_cast<uint8_t>(i)), all.substr(i, 1));
}

// Escape goes as itself and the rest of each sequence is plain ASCII, so colours, cursor moves and
// erasures survive the conversion without being parsed.
TEST(LineCharset, EscapeSequencesGoUnchanged) {
  const std::string sequence = "\x1b[0;31;47m\x1b[12;40H\x1b[2J\x1b[K";
  std::string line;
  AppendLineBytes(LineCharset::Utf8, sequence, line);
  EXPECT_EQ(line, sequence);
}

// The room is counted in bytes on the line, the result in bytes of the door's text. The two differ
// once a character needs more than one byte in UTF-8.
struct WithinCase {
  const char* name;
  std::string text;
  std::size_t room;
  std::size_t bytes;
};

void PrintTo(const WithinCase& c, std::ostream* os) { *os << c.name; }

class PieceWithin : public ::testing::TestWithParam<WithinCase> {};

// A piece of the door's text never cuts a character of the line's, and always moves on.
TEST_P(PieceWithin, FillsTheRoomWithWholeCharacters) {
  const WithinCase& c = GetParam();
  EXPECT_EQ(BytesWithin(LineCharset::Utf8, c.text, c.room), c.bytes);
}

// Three 0xC4 bytes need 9 bytes on the line: a room of 7 or 6 takes two of them. "AB" and a wide
// character need 5, so a room of 4 stops after "AB". The exception is a first character wider than
// the room: it is still counted, 1 for a room of 1, because a result of 0 would leave a sending
// loop stuck. A caller must therefore expect a piece to exceed a very small room.
INSTANTIATE_TEST_SUITE_P(Utf8, PieceWithin,
                         ::testing::Values(WithinCase{"AsciiFillsTheRoom", "ABCDEF", 4, 4},
                                           WithinCase{"LinesOfThreeBytes", "\xC4\xC4\xC4", 7, 2},
                                           WithinCase{"ExactFit", "\xC4\xC4\xC4", 6, 2},
                                           WithinCase{"MixedStopsBeforeAWideOne", "AB\xC4", 4, 2},
                                           WithinCase{"OneWideCharacterPastASmallRoom", "\xC4" "A", 1, 1},
                                           WithinCase{"AllOfAShortText", "A\x80", 10, 2}),
                         CaseName<WithinCase>);

struct KeyCase {
  const char* name;
  std::vector<std::string> reads;  // the caller's bytes, as the line delivers them
  std::string keys;                // the code page 437 bytes they make
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class CallerUtf8 : public ::testing::TestWithParam<KeyCase> {};

// One reader serves all the reads of a case, because it has to remember the start of a character
// from one read to the next. A byte that completes no key gives an empty optional and adds
// nothing.
TEST_P(CallerUtf8, IsReadBackToCodePage437) {
  Utf8KeyReader reader;
  std::string keys;
  for (const std::string& read : GetParam().reads) {
    for (char c : read) {
      if (const std::optional<uint8_t> key = reader.Take(static_cast<uint8_t>(c))) keys.push_back(static_cast<char>(*key));
    }
  }
  EXPECT_EQ(keys, GetParam().keys);
}

// C3 A9 is U+00E9 and becomes 0x82, whether it comes in one read or two. U+266A, U+2190 and U+25D8
// are the glyphs of bytes 0D, 1B and 08: returning those bytes would press Enter, Escape and
// Backspace for the caller, so they are dropped. When a character is cut off, its start is
// discarded but the byte that broke it is kept, here the Escape of a cursor key. C0 AF and E0 80
// AF are overlong spellings of "/", and only the real one counts.
INSTANTIATE_TEST_SUITE_P(
    Keys, CallerUtf8,
    ::testing::Values(
        KeyCase{"AsciiAsItIs", {"Yes\r"}, "Yes\r"},
        KeyCase{"ArrowKeysAsTheyAre", {"\x1b[A\x1b[D"}, "\x1b[A\x1b[D"},
        KeyCase{"ControlsAsTheyAre", {std::string("\x08\x7f\x03\x00", 4)}, std::string("\x08\x7f\x03\x00", 4)},
        KeyCase{"TwoBytesInOneRead", {"\xC3\xA9"}, "\x82"},
        KeyCase{"TwoBytesSplit", {"\xC3", "\xA9"}, "\x82"},
        KeyCase{"ThreeBytesSplitEveryWay", {"\xE2", "\x96", "\x91", "\xE2\x96", "\x92"}, "\xB0\xB1"},
        KeyCase{"ASplitCharacterBetweenLetters", {"a\xC3", "\xB1" "b"}, "a\xA4" "b"},
        KeyCase{"NoCodePage437FormIsDropped", {"1\xE2\x82\xAC" "2"}, "12"},
        KeyCase{"FourBytesAreDropped", {"\xF0\x9F\x98\x80" "x"}, "x"},
        KeyCase{"AGlyphOfAControlIsNoControl", {"\xE2\x99\xAA\xE2\x86\x90\xE2\x97\x98" "k"}, "k"},
        KeyCase{"AStrayContinuationIsDropped", {"\x80" "a\xBF"}, "a"},
        KeyCase{"ACutOffCharacterIsDroppedAndTheNextByteKept", {"\xE2\x96", "\x1b[B"}, "\x1b[B"},
        KeyCase{"AnOverlongFormIsDropped", {"\xC0\xAF\xE0\x80\xAF" "/"}, "/"},
        KeyCase{"ASurrogateIsDropped", {"\xED\xA0\x80" "z"}, "z"},
        KeyCase{"ByteFFIsNoLead", {"\xFF" "q"}, "q"}),
    CaseName<KeyCase>);

}  // namespace
}  // namespace kestrine::terminal
