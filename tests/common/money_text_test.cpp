#include "common/money_text.h"

#include <gtest/gtest.h>

#include <string_view>


namespace kestrine {
namespace {

Real48 R(double value) { return Real48::FromDouble(value); }

struct MoneyCase {
  double amount;
  int width;
  std::string_view text;
};

TEST(MoneyText, TwoDecimalsRightAlignedWithThousandsCommas) {
  constexpr MoneyCase kCases[] = {
      {1234.5, 10, "  1,234.50"},
      {999.99, 10, "    999.99"},
      {1000, 8, "1,000.00"},
      {1234567.891, 14, "  1,234,567.89"},
      {-1500, 10, "  -1500.00"},
      {1234.5, 2, "1,234.50"},           // no blank to give up: the text grows
      {1234567.891, 2, "1,234,567.89"},
      {1234567.891, 11, "1,234,567.89"},  // one blank given up, then none left
      {0, 10, "      0.00"},
      {10, 14, "         10.00"},
      {999999.99, 14, "    999,999.99"},
      {1000000, 14, "  1,000,000.00"},
      {999999999.99, 14, "999,999,999.99"},
      {1234567890.12, 14, "1234,567,890.12"},  // never a third comma
      {-1234567.5, 14, "   -1234567.50"},
      {-10, 0, "-10.00"},
      {2.5, 10, "      2.50"},
      {999.999, 10, "  1,000.00"},  // the commas follow the rounded text
  };
  for (const MoneyCase& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.amount << " in " << c.width);
    EXPECT_EQ(MoneyText(R(c.amount), c.width), c.text);
  }
}

TEST(MoneyText, LargestAmountsStillRead) {
  std::string text = MoneyText(Real48::Largest(), 14);
  EXPECT_GT(text.size(), 38u);
  EXPECT_EQ(text.substr(text.size() - 3), ".00");
  EXPECT_EQ(MoneyText(-Real48::Largest(), 14).front(), '-');
}

TEST(TwoDecimalText, NoPaddingAndNoCommas) {
  EXPECT_EQ(TwoDecimalText(R(50)), "50.00");
  EXPECT_EQ(TwoDecimalText(R(-10)), "-10.00");
  EXPECT_EQ(TwoDecimalText(R(1234567.891)), "1234567.89");
  EXPECT_EQ(TwoDecimalText(R(-0.001)), "0.00");
  EXPECT_EQ(TwoDecimalText(R(0.125)), "0.13");    // an exact tie goes away from zero
  EXPECT_EQ(TwoDecimalText(R(-0.125)), "-0.13");
  // Whole parts either side of 10^18, where the digits come by another way, are exact.
  EXPECT_EQ(TwoDecimalText(R(1e17)), "100000000000000000.00");
  EXPECT_EQ(TwoDecimalText(R(576460752303423488.0)), "576460752303423488.00");
  EXPECT_EQ(TwoDecimalText(R(1152921504606846976.0)), "1152921504606846976.00");
  EXPECT_EQ(TwoDecimalText(R(-1152921504606846976.0)), "-1152921504606846976.00");
}

TEST(MaxBetText, WholeNumberAtLeastTwoWide) {
  EXPECT_EQ(MaxBetText(R(2)), " 2");
  EXPECT_EQ(MaxBetText(R(11)), "11");
  EXPECT_EQ(MaxBetText(R(100000)), "100000");
  EXPECT_EQ(MaxBetText(R(100001)), "100001");
}

}  // namespace
}  // namespace kestrine
