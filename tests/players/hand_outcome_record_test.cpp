#include "door/players/hand_outcome_record.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "door/poker/money_hand_rules.h"
#include "tests/players/player_fixtures.h"

namespace kestrine::players {
namespace {

using poker::HandClass;

// A hand worked out from the caller's record and written back into it. The expected fields are
// what settling the hand has always left in the record; every other byte stays as it was.
struct ApplyCase {
  std::string_view name;
  double bank;
  uint16_t handsWon;
  double bet;
  HandClass handClass;
  double bankAfter;
  uint16_t handsWonAfter;
  double largestWinAfter;   // from 40 before the hand
  double largestLossAfter;  // from 25 before the hand
};
void PrintTo(const ApplyCase& c, std::ostream* os) { *os << c.name; }

// Every field set, the largest win and loss apart, so that a field read or written in the
// wrong place shows.
PlayerRecord Before(const ApplyCase& c) {
  PlayerRecord record = testing::Stored("Ann Lee", c.bank, 4);
  record.handsWon = c.handsWon;
  record.largestWin = Real48::FromDouble(40);
  record.largestLoss = Real48::FromDouble(25);
  record.reserved = 0x5A;
  record.challengeEarnings = Real48::FromDouble(12.5);
  return record;
}

class ApplyHandOutcomeTo : public ::testing::TestWithParam<ApplyCase> {};

TEST_P(ApplyHandOutcomeTo, LeavesTheRecordAsSettlingTheHandAlwaysDid) {
  const ApplyCase& c = GetParam();
  PlayerRecord record = Before(c);
  const poker::HandOutcome outcome =
      poker::MoneyHandOutcome(Real48::FromDouble(c.bet), c.handClass, MoneyStandingOf(record));
  ApplyHandOutcome(record, outcome.after);

  PlayerRecord expected = Before(c);
  expected.bank = Real48::FromDouble(c.bankAfter);
  expected.handsWon = c.handsWonAfter;
  expected.largestWin = Real48::FromDouble(c.largestWinAfter);
  expected.largestLoss = Real48::FromDouble(c.largestLossAfter);
  EXPECT_EQ(EncodePlayerRecord(record), EncodePlayerRecord(expected));
}

const ApplyCase kApplyCases[] = {
    {"WinCountsAndRaisesTheLargestWin", 500, 8, 10, HandClass::TwoPairs, 550, 9, 50, 25},
    {"SmallWinCountsAndKeepsTheLargestWin", 500, 8, 0.5, HandClass::StraightFlush, 525, 9, 40, 25},
    {"LossRaisesTheLargestLoss", 500, 8, 30, HandClass::Nothing, 470, 8, 40, 30},
    {"SmallLossKeepsTheLargestLoss", 500, 8, 20, HandClass::LowPair, 480, 8, 40, 25},
    {"BreakEvenChangesNothing", 500, 8, 10, HandClass::JacksOrBetter, 500, 8, 40, 25},
    {"HandsWonWrapToZero", 500, 65'535, 10, HandClass::FullHouse, 700, 0, 200, 25},
    {"CentsAsARealFortyEightSumsThem", 497.35, 8, 2.15, HandClass::Nothing, 495.20000000018626, 8, 40, 25},
};
INSTANTIATE_TEST_SUITE_P(Hands, ApplyHandOutcomeTo, ::testing::ValuesIn(kApplyCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace kestrine::players
