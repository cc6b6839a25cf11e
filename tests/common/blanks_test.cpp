/*
 * Checks that WithoutBlanks takes out spaces wherever they stand, at the ends or between digits,
 * and keeps the other characters in order.
 */
#include "common/blanks.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrine {
namespace {

using namespace std::string_literals;

struct BlanksCase {
  const char* name;
  std::string text;
  std::string kept;
};

class WithoutBlanksTest : public ::testing::TestWithParam<BlanksCase> {};

TEST_P(WithoutBlanksTest, TakesOutBlanksAndNothingElse) {
  EXPECT_EQ(WithoutBlanks(GetParam().text), GetParam().kept);
}

// The split in "\t1\0" "2\xFF" keeps \0 from running on into the 2, which would make it the octal
// escape \02.
INSTANTIATE_TEST_SUITE_P(
    Texts, WithoutBlanksTest,
    ::testing::Values(BlanksCase{"PaddedMoney", "      $1,234.50", "$1,234.50"},
                      BlanksCase{"BlanksBetweenDigits", " 1 0 0 ", "100"},
                      BlanksCase{"OnlyBlanks", "     ", ""},
                      BlanksCase{"Empty", "", ""},
                      BlanksCase{"NoBlanks", "-$7.00", "-$7.00"},
                      // Only the blank goes: other white space and zero bytes are kept.
                      BlanksCase{"TabsAndNulsStay", "\t1\0 2 \xFF"s, "\t1\0" "2\xFF"s}),
    [](const ::testing::TestParamInfo<BlanksCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace kestrine
