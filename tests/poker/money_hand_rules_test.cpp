#include "door/poker/money_hand_rules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace kestrine {

// Found beside the type, so that a failed comparison names the fields.
static void PrintTo(const MoneyStanding& s, std::ostream* os) {
  *os << "{bank " << s.bank.Value() << ", won " << s.handsWon << ", largest win " << s.largestWin.Value()
      << ", largest loss " << s.largestLoss.Value() << "}";
}

namespace poker {
namespace {

// A standing written as plain numbers.
struct Standing {
  double bank;
  uint16_t handsWon;
  double largestWin;
  double largestLoss;
};
MoneyStanding Make(const Standing& s) {
  return {Real48::FromDouble(s.bank), s.handsWon, Real48::FromDouble(s.largestWin), Real48::FromDouble(s.largestLoss)};
}

struct OutcomeCase {
  std::string_view name;
  Standing before;
  double bet;
  HandClass handClass;
  HandVerdict verdict;
  double amount;
  Standing after;
  std::string_view words;  // as the log says it
};
void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.name; }

class MoneyHandOutcomeOf : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(MoneyHandOutcomeOf, PaysTheClassAndKeepsTheRecordFromValues) {
  const OutcomeCase& c = GetParam();
  const HandOutcome outcome = MoneyHandOutcome(Real48::FromDouble(c.bet), c.handClass, Make(c.before));
  EXPECT_EQ(outcome.handClass, c.handClass);
  EXPECT_EQ(outcome.verdict, c.verdict);
  EXPECT_EQ(outcome.amount, Real48::FromDouble(c.amount));
  EXPECT_EQ(outcome.after, Make(c.after));
  EXPECT_EQ(HandOutcomeWords(outcome), c.words);
}

// The usual standing before a hand: 500 in the bank, 7 hands won, largest win and loss 20.
constexpr Standing kUsual{500, 7, 20, 20};

const OutcomeCase kOutcomeCases[] = {
    // Every class for a bet of 10.
    {"NothingLosesTheBet", kUsual, 10, HandClass::Nothing, HandVerdict::Loser, -10, {490, 7, 20, 20}, "lost 10.00"},
    {"LowPairLosesTheBet", kUsual, 10, HandClass::LowPair, HandVerdict::Loser, -10, {490, 7, 20, 20}, "lost 10.00"},
    {"TwoPairsPayFive", kUsual, 10, HandClass::TwoPairs, HandVerdict::Winner, 50, {550, 8, 50, 20}, "won 50.00"},
    {"ThreeOfAKindPaysEight", kUsual, 10, HandClass::ThreeOfAKind, HandVerdict::Winner, 80, {580, 8, 80, 20},
     "won 80.00"},
    {"StraightPaysTen", kUsual, 10, HandClass::Straight, HandVerdict::Winner, 100, {600, 8, 100, 20}, "won 100.00"},
    {"FlushPaysFifteen", kUsual, 10, HandClass::Flush, HandVerdict::Winner, 150, {650, 8, 150, 20}, "won 150.00"},
    {"FullHousePaysTwenty", kUsual, 10, HandClass::FullHouse, HandVerdict::Winner, 200, {700, 8, 200, 20},
     "won 200.00"},
    {"FourOfAKindPaysTwentyFive", kUsual, 10, HandClass::FourOfAKind, HandVerdict::Winner, 250, {750, 8, 250, 20},
     "won 250.00"},
    {"StraightFlushPaysFifty", kUsual, 10, HandClass::StraightFlush, HandVerdict::Winner, 500, {1000, 8, 500, 20},
     "won 500.00"},
    {"RoyalFlushPaysAHundred", kUsual, 10, HandClass::RoyalFlush, HandVerdict::Winner, 1000, {1500, 8, 1000, 20},
     "won 1000.00"},
    {"JacksOrBetterBreaksEvenAndIsNoWin", kUsual, 10, HandClass::JacksOrBetter, HandVerdict::BreakEven, 0,
     {500, 7, 20, 20}, "broke even"},

    // A bet of the whole bank.
    {"WholeBankLostLeavesZero", {100, 7, 20, 20}, 100, HandClass::LowPair, HandVerdict::Loser, -100, {0, 7, 20, 100},
     "lost 100.00"},
    {"WholeBankOnARoyalFlush", {100, 7, 20, 20}, 100, HandClass::RoyalFlush, HandVerdict::Winner, 10'000,
     {10'100, 8, 10'000, 20}, "won 10000.00"},

    // The largest win and loss: replaced only by a larger one.
    {"SmallerWinKeepsTheLargest", kUsual, 2, HandClass::TwoPairs, HandVerdict::Winner, 10, {510, 8, 20, 20},
     "won 10.00"},
    {"SmallerLossKeepsTheLargest", kUsual, 15, HandClass::Nothing, HandVerdict::Loser, -15, {485, 7, 20, 20},
     "lost 15.00"},
    {"LargerLossReplacesTheLargest", kUsual, 30, HandClass::Nothing, HandVerdict::Loser, -30, {470, 7, 20, 30},
     "lost 30.00"},
    // A damaged record's negative largest win is raised even by a hand that only breaks even.
    {"BreakEvenRaisesANegativeLargestWinToZero", {500, 7, -5, -5}, 10, HandClass::JacksOrBetter,
     HandVerdict::BreakEven, 0, {500, 7, 0, -5}, "broke even"},
    // No bet yet: the hand loses nothing, still as a loser.
    {"NothingOnNoBetIsALoserThatLosesNothing", {500, 7, 20, -5}, 0, HandClass::Nothing, HandVerdict::Loser, 0,
     {500, 7, 20, 0}, "broke even"},

    // The hands won count round in 16 bits, as the record keeps them.
    {"HandsWonWrapToZero", {500, 65'535, 20, 20}, 10, HandClass::TwoPairs, HandVerdict::Winner, 50, {550, 0, 50, 20},
     "won 50.00"},
    {"BreakEvenAtTheTopOfTheCountLeavesIt", {500, 65'535, 20, 20}, 10, HandClass::JacksOrBetter,
     HandVerdict::BreakEven, 0, {500, 65'535, 20, 20}, "broke even"},

    // Cents are kept as nearly as a Real48 holds them, each sum rounded once.
    {"CentsLost", {497.35, 7, 20, 20}, 2.15, HandClass::Nothing, HandVerdict::Loser, -2.1500000000014552,
     {495.20000000018626, 7, 20, 20}, "lost 2.15"},
    {"CentsWon", {497.35, 7, 20, 20}, 2.15, HandClass::Flush, HandVerdict::Winner, 32.25,
     {529.59999999962747, 8, 32.25, 20}, "won 32.25"},
    {"RoyalFlushOnAHugeBank", {1e12, 7, 20, 20}, 100'001, HandClass::RoyalFlush, HandVerdict::Winner, 10'000'100,
     {1'000'010'000'100, 8, 10'000'100, 20}, "won 10000100.00"},
};
INSTANTIATE_TEST_SUITE_P(Hands, MoneyHandOutcomeOf, ::testing::ValuesIn(kOutcomeCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace poker
}  // namespace kestrine
