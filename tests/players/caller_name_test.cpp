/*
 * Checks how a caller's name is rewritten, in place, into the spelling stored for a player. Each
 * test builds a fixed-length key with MakeCallerKey, passes it to NormaliseName and compares the
 * whole key. The table covers spellings; two further tests cover keys with no zero byte left.
 */
#include "door/players/caller_name.h"

#include <gtest/gtest.h>

#include "door/players/player_record.h"

namespace kestrine::players {
namespace {

struct NameCase {
  const char* name;
  const char* typed;
  const char* normalised;  // without the zero bytes that fill the key
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in NameCase's namespace.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class NormaliseNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(NormaliseNameTest, GivesTheStoredSpelling) {
  std::string key = MakeCallerKey(GetParam().typed);
  NormaliseName(key);
  ASSERT_EQ(key.size(), kPlayerNameLength);
  // The expected name is padded the same way, so a changed fill byte fails too.
  EXPECT_EQ(key, MakeCallerKey(GetParam().normalised));
}

// Only a blank starts a new word: the N after the apostrophe in "o'NEIL" becomes small.
INSTANTIATE_TEST_SUITE_P(Names, NormaliseNameTest,
                         ::testing::Values(NameCase{"Capitals", "JOHN SMITH", "John Smith"},
                                           NameCase{"Small", "john smith", "John Smith"},
                                           NameCase{"Mixed", "jOhN sMiTh", "John Smith"},
                                           // A word after two blanks is not capitalised.
                                           NameCase{"TwoBlanksSmall", "ann  lee", "Ann  lee"},
                                           NameCase{"TwoBlanksCapitals", "ANN  LEE", "Ann  lee"},
                                           NameCase{"ApostropheAndHyphen", "o'NEIL mc-DONALD", "O'neil Mc-donald"},
                                           NameCase{"CodePageLetterFirst", "\x81LAN", "\x81lan"},
                                           NameCase{"TrailingBlank", "JOHN ", "John "},
                                           NameCase{"Empty", "", ""}),
                         [](const ::testing::TestParamInfo<NameCase>& param) { return std::string(param.param.name); });

TEST(NormaliseName, StopsAtPosition36OfAFullKey) {
  std::string typed = "ABCDEFGHIJKLMNOPQRSTUVWXYZ ABCDEFGHIJKLMN";  // longer than 36
  // The 41 characters are cut to 36: 26 letters, the blank and ABCDEFGHI.
  std::string key = MakeCallerKey(typed);
  ASSERT_EQ(key.size(), 36u);
  EXPECT_EQ(key.find('\0'), std::string::npos);
  NormaliseName(key);
  EXPECT_EQ(key, "Abcdefghijklmnopqrstuvwxyz Abcdefghi");
}

TEST(NormaliseName, BlankAtThe36thPositionTouchesNothingBeyond) {
  // The blank takes index 35, the last, so no letter follows it within the key.
  std::string key = MakeCallerKey(std::string(35, 'A') + " ");
  NormaliseName(key);
  EXPECT_EQ(key, "A" + std::string(34, 'a') + " ");
}

}  // namespace
}  // namespace kestrine::players
