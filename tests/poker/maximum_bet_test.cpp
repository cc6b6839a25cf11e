/*
 * Pins the bet limit for a bank as a tenth of it, rounded, plus one, and shows where the capped
 * and uncapped forms part company just above 1,000,000.
 */
#include "door/poker/maximum_bet.h"

#include <gtest/gtest.h>

namespace kestrine::poker {
namespace {

Real48 R(double value) { return Real48::FromDouble(value); }

struct BetCase {
  double bank;
  double maximum;
};

TEST(MaximumBet, ATenthOfTheBankRoundedPlusOneCappedAboveAMillion) {
  // 25 gives 2.5, rounded to 3, plus 1, so halves round up and not to the even number; 14.99 gives
  // 1 + 1.
  constexpr BetCase kCases[] = {
      {10, 2},        {14.99, 2},        {15, 3},       {25, 4},  {52, 6},
      {100, 11},      {500, 51},         {1'000'000, 100'001},
      {1'000'000.01, 100'000},           {999'999'999.99, 100'000},
  };
  for (const BetCase& c : kCases) {
    SCOPED_TRACE(::testing::Message() << "bank " << c.bank);
    EXPECT_EQ(MaximumBet(R(c.bank)), R(c.maximum));
  }
}

TEST(UncappedMaximumBet, KeepsGrowingPastAMillion) {
  EXPECT_EQ(UncappedMaximumBet(R(52)), R(6));
  EXPECT_EQ(UncappedMaximumBet(R(1'000'000)), R(100'001));
  EXPECT_EQ(UncappedMaximumBet(R(2'000'000)), R(200'001));
  EXPECT_EQ(UncappedMaximumBet(R(999'999'999.99)), R(100'000'001));
}

}  // namespace
}  // namespace kestrine::poker
