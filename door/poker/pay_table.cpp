#include "door/poker/pay_table.h"

#include <array>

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

const Payout& PayoutOf(HandClass handClass) { return kPayouts[static_cast<std::size_t>(handClass)]; }

}  // namespace

Real48 MoneyMultiplier(HandClass handClass) { return Real48::FromDouble(PayoutOf(handClass).multiplier); }

int ChallengePoints(HandClass handClass) { return PayoutOf(handClass).points; }

}  // namespace kestrine::poker
