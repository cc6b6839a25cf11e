#include "door/poker/pay_table.h"

#include <array>
#include <string_view>

#include "door/terminal/terminal.h"

namespace kestrine::poker {

namespace {

struct Payout {
  double multiplier;
  int points;
};

// Indexed by the class code.
constexpr std::array<Payout, kHandClassCount> kPayouts = {{
    {-1, 0},   // Nothing
    {-1, 0},   // LowPair
    {5, 5},    // TwoPairs
    {8, 8},    // ThreeOfAKind
    {10, 10},  // Straight
    {15, 15},  // Flush
    {20, 20},  // FullHouse
    {25, 25},  // FourOfAKind
    {50, 50},  // StraightFlush
    {100, 100},  // RoyalFlush
    {0, 1},    // JacksOrBetter: shown as 1:1, pays even
}};

struct PayLine {
  int column, row;
  std::string_view text;
};

// Every line ends at column 76, where the letters of rows 3, 5, 7 and 9 spell ODDS.
constexpr std::array<PayLine, 9> kPayLines = {{
    {33, 2, "\x1b[1m \x1b[35mRoyal Flush........................\x1b[31m100:1   "},
    {33, 3, " \x1b[35mStraight Flush......................\x1b[31m50:1  O"},
    {33, 4, " \x1b[35mFour of a Kind......................\x1b[31m25:1   "},
    {33, 5, " \x1b[35mFull House..........................\x1b[31m20:1  D"},
    {33, 6, " \x1b[35mFlush...............................\x1b[31m15:1   "},
    {33, 7, " \x1b[35mStraight............................\x1b[31m10:1  D"},
    {33, 8, " \x1b[35mThree of a Kind......................\x1b[31m8:1   "},
    {34, 9, "\x1b[35mTwo Pairs............................\x1b[31m5:1  S"},
    {34, 10, "\x1b[35mOne Pair.(Jacks or Greater)..........\x1b[31m1:1   "},
}};

const Payout& PayoutOf(HandClass handClass) { return kPayouts[static_cast<std::size_t>(handClass)]; }

}  // namespace

Real48 MoneyMultiplier(HandClass handClass) { return Real48::FromDouble(PayoutOf(handClass).multiplier); }

int ChallengePoints(HandClass handClass) { return PayoutOf(handClass).points; }

void ShowPayTable(terminal::Terminal& terminal) {
  for (const PayLine& line : kPayLines) {
    terminal.MoveCursor(line.column, line.row);
    terminal.WriteText(line.text);
  }
  terminal.MoveCursor(34, 11);
}

}  // namespace kestrine::poker
