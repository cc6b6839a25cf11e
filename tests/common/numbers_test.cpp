/*
 * Runs tables of texts through ReadWholeNumber, WholeNumberLow16 and ReadDecimalNumber. The two
 * Read functions give no value for a text that breaks their rule, while WholeNumberLow16 gives 0
 * for it. The trace in each loop names the text, so a failure points to its table row.
 */
#include "common/numbers.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

namespace kestrine {
namespace {

using namespace std::string_literals;

struct WholeCase {
  std::string text;
  std::optional<int32_t> value;
};

// Leading blanks, one sign and a $ for hexadecimal are accepted, in that order; trailing blanks
// and tabs are not. Decimal values must fit 32 signed bits, but hexadecimal ones may fill all 32,
// so $FFFFFFFF reads as -1 and $100000000 is refused. Leading zeros do not count towards the size.
const WholeCase kWholeCases[] = {
    {"0", 0},
    {"42", 42},
    {"   42", 42},
    {"+7", 7},
    {"-7", -7},
    {"  -0", 0},
    {"00000000000000000042", 42},
    {"2147483647", 2147483647},
    {"-2147483648", std::numeric_limits<int32_t>::min()},
    {"2147483648", std::nullopt},
    {"-2147483649", std::nullopt},
    {"99999999999999999999", std::nullopt},
    {"$10", 16},
    {"$ff", 255},
    {"$7FFFFFFF", 2147483647},
    {"$FFFFFFFF", -1},
    {"$000000000FF", 255},
    {"-$10", -16},
    {"  +$A", 10},
    {"$100000000", std::nullopt},
    {"", std::nullopt},
    {"   ", std::nullopt},
    {"+", std::nullopt},
    {"-", std::nullopt},
    {"$", std::nullopt},
    {"-$", std::nullopt},
    {"12 ", std::nullopt},
    {"1 2", std::nullopt},
    {"12a", std::nullopt},
    {"1.0", std::nullopt},
    {"1e3", std::nullopt},
    {"\t5", std::nullopt},
    {"0x10", std::nullopt},
    {"$G", std::nullopt},
    {"$-1", std::nullopt},
    {"+-1", std::nullopt},
    {"- 1", std::nullopt},
    {"5\0"s, std::nullopt},
};

TEST(ReadWholeNumber, ReadsTheWholeNumberRuleAndNothingElse) {
  for (const WholeCase& c : kWholeCases) {
    SCOPED_TRACE("text \"" + c.text + "\"");
    EXPECT_EQ(ReadWholeNumber(c.text), c.value);
  }
}

TEST(WholeNumberLow16, KeepsTheLowSixteenBitsAndGivesZeroForNonNumbers) {
  // The number is cut to 16 bits and read as signed: 70000 - 65536 = 4464, and 65535 becomes -1.
  const std::pair<const char*, int16_t> cases[] = {
      {"30", 30},        {"65535", -1},  {"65536", 0},     {"65537", 1}, {"32768", -32768},
      {"70000", 4464},   {"-1", -1},     {"$FFFF", -1},    {"$12345", 0x2345},
      {"-65536", 0},     {"x", 0},       {"", 0},          {"1.5", 0},
  };
  for (const auto& [text, value] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(WholeNumberLow16(text), value);
  }
}

struct DecimalCase {
  std::string text;
  std::optional<double> value;
};

const double kInfinity = std::numeric_limits<double>::infinity();

// A digit is needed on both sides of a point and after an e. Size is no reason to refuse: 1e400
// becomes infinity and 1e-400 becomes 0, although the words inf and nan are not read.
const DecimalCase kDecimalCases[] = {
    {"500", 500.0},
    {"  500", 500.0},
    {"+500", 500.0},
    {"-2.5", -2.5},
    {"500.50", 500.5},
    {"007", 7.0},
    {"1e3", 1000.0},
    {"1E3", 1000.0},
    {"1e+3", 1000.0},
    {"2.5e-1", 0.25},
    {"0.1", 0.1},
    {"1e400", kInfinity},
    {"-1e400", -kInfinity},
    {"123456789012345678901234567890e300", kInfinity},
    {"1e-400", 0.0},
    {"0.0001e-400", 0.0},
    {"1e99999999999999999999", kInfinity},
    {"500.", std::nullopt},
    {".5", std::nullopt},
    {"-.5", std::nullopt},
    {"1e", std::nullopt},
    {"1e+", std::nullopt},
    {"1e1.5", std::nullopt},
    {"e5", std::nullopt},
    {"1.5.2", std::nullopt},
    {"500 ", std::nullopt},
    {"$10", std::nullopt},
    {"1,000", std::nullopt},
    {"", std::nullopt},
    {" ", std::nullopt},
    {"-", std::nullopt},
    {"inf", std::nullopt},
    {"nan", std::nullopt},
    {"0x1p3", std::nullopt},
    {"1d3", std::nullopt},
};

TEST(ReadDecimalNumber, ReadsTheDecimalRuleAndNothingElse) {
  for (const DecimalCase& c : kDecimalCases) {
    SCOPED_TRACE("text \"" + c.text + "\"");
    // Exact comparison is intended; infinity equals itself, so the overflow rows work too.
    EXPECT_EQ(ReadDecimalNumber(c.text), c.value);
  }
}

}  // namespace
}  // namespace kestrine
