/*
 * Checks ASCII case conversion and comparison against two written-out alphabets. The single-byte
 * forms are tried on all 256 values, then code page 437 letters and the neighbours of the
 * alphabets are picked out to show that they stay as they are. Whole-text conversion and
 * comparison follow, including zero bytes inside the text, which must count as ordinary characters
 * and not end it.
 */
#include "common/ascii.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrine {
namespace {

using namespace std::string_literals;

// Both alphabets must keep the same order, since a position found in one is the index into the
// other: c is at 2, which gives C.
constexpr std::string_view kLower = "abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kUpper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// What a byte becomes, from the two alphabets rather than from arithmetic on the byte.
char ExpectedUpper(char c) {
  std::size_t at = kLower.find(c);
  return at == std::string_view::npos ? c : kUpper[at];
}
char ExpectedLower(char c) {
  std::size_t at = kUpper.find(c);
  return at == std::string_view::npos ? c : kLower[at];
}

TEST(AsciiCase, OnlyTheTwentySixLettersChangeOfAll256Bytes) {
  for (int value = 0; value < 256; ++value) {
    // Where char is signed, values from 128 up turn negative here, and the conversion still has to
    // hand them back unchanged.
    const char c = static_cast<char>(value);
    const auto key = static_cast<uint8_t>(value);
    EXPECT_EQ(AsciiUpper(c), ExpectedUpper(c)) << "byte " << value;
    EXPECT_EQ(AsciiLower(c), ExpectedLower(c)) << "byte " << value;
    EXPECT_EQ(AsciiUpper(key), static_cast<uint8_t>(ExpectedUpper(c))) << "key " << value;
  }
}

// Code page 437's own letters, and the signs either side of each alphabet that a sloppy
// range or a flipped 0x20 bit would take for letters.
TEST(AsciiCase, LeavesCodePage437LettersAndNeighboursOfTheAlphabetsAlone) {
  // The s suffix gives the string its full length; as a plain literal it would end at the \x00 and
  // the \x1A would go untested.
  const std::string untouched = "\x80\x81\x84\x8E\x94\x99\x9A\xA4\xA5\xE1\xC1\xE0\xFA\xFF@[`{\x00\x1A"s;
  EXPECT_EQ(AsciiUpper(untouched), untouched);
  for (char c : untouched) EXPECT_EQ(AsciiLower(c), c) << "byte " << static_cast<int>(static_cast<unsigned char>(c));
}

TEST(AsciiCase, UpperCasesAWholeTextByteForByte) {
  EXPECT_EQ(AsciiUpper("J\x84rgen m\x81ller, room 12b\0x"s), "J\x84RGEN M\x81LLER, ROOM 12B\0X"s);
  EXPECT_EQ(AsciiUpper(""), "");
}

struct EqualsCase {
  const char* name;
  std::string a, b;
  bool equal;
};

class EqualsIgnoringAsciiCaseTest : public ::testing::TestWithParam<EqualsCase> {};

TEST_P(EqualsIgnoringAsciiCaseTest, MatchesOnlyWhatDiffersInLetterCase) {
  const EqualsCase& c = GetParam();
  EXPECT_EQ(EqualsIgnoringAsciiCase(c.a, c.b), c.equal);
  // Swapped as well, so that a shorter text is tried on either side: "open" must not match
  // "OPEN.POK" in one order or the other.
  EXPECT_EQ(EqualsIgnoringAsciiCase(c.b, c.a), c.equal);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, EqualsIgnoringAsciiCaseTest,
    ::testing::Values(EqualsCase{"SameSpelling", "kestrine.dat", "kestrine.dat", true},
                      EqualsCase{"MixedCase", "KESTRINE.DAT", "Kestrine.dat", true},
                      EqualsCase{"BothEmpty", "", "", true},
                      EqualsCase{"OneLetterDiffers", "KESTRINE.DAT", "KESTRINE.BAT", false},
                      EqualsCase{"LongerName", "kestrine.dat", "kestrine.dat~", false},
                      EqualsCase{"PrefixOnly", "open", "OPEN.POK", false},
                      EqualsCase{"AtSignIsNoBacktick", "@", "`", false},
                      EqualsCase{"BracketIsNoBrace", "[", "{", false},
                      EqualsCase{"CodePage437UmlautsKeepTheirCase", "\x84", "\x8E", false},
                      EqualsCase{"NulBytesCount", "a\0"s, "A\0"s, true}),
    [](const ::testing::TestParamInfo<EqualsCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace kestrine
