#pragma once
// The class of a five-card hand. The codes are not in order of worth: the classification
// compares them numerically ("below 3", "below 6"), so the numbering is part of it.
#include <cstdint>
#include <string_view>

#include "door/poker/card.h"

namespace kestrine::poker {

enum class HandClass : uint16_t {
  Nothing = 0,
  LowPair = 1,
  TwoPairs = 2,
  ThreeOfAKind = 3,
  Straight = 4,
  Flush = 5,
  FullHouse = 6,
  FourOfAKind = 7,
  StraightFlush = 8,
  RoyalFlush = 9,
  JacksOrBetter = 10,
};
inline constexpr int kHandClassCount = 11;

// The class of the hand; the hand itself is not touched.
HandClass ClassifyHand(const Hand& hand);

// The class in plain words, as the log names it: "One Pair" (below jacks), "Jacks or
// Better", "Full House".
std::string_view HandClassName(HandClass handClass);

}  // namespace kestrine::poker
