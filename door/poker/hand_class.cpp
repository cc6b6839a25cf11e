/*
 * Finds the class of a dealt hand by counting equal ranks, then trying for a straight, then for a
 * single suit, then for the royal. Each step reads the result of the ones before it and may
 * replace it, so their order matters as much as the class codes they compare. The hand is only
 * read, and nothing is kept between calls.
 */
#include "door/poker/hand_class.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>


namespace kestrine::poker {

namespace {

constexpr int kRoyalTotal = kTen + kJack + kQueen + kKing + kAce;  // no other straight sums to it

bool Below(HandClass handClass, int code) { return static_cast<int>(handClass) < code; }

bool IsJackOrBetter(Rank rank) { return rank == kJack || rank == kQueen || rank == kKing || rank == kAce; }

// Five different ranks in sequence; the ace stands above the king when the hand holds both,
// which also lets J-Q-K-A-2, Q-K-A-2-3 and K-A-2-3-4 through.
bool IsStraight(const Hand& hand) {
  // With an ace and a king both present, ranks below ten go up by 13, so J-Q-K-A-2 becomes 11, 12,
  // 13, 14, 15. Without a king the ace stays 1 and A-2-3-4-5 passes as it is.
  std::array<int, kHandSize> values{};
  bool hasAce = std::find(hand.ranks.begin(), hand.ranks.end(), kAce) != hand.ranks.end();
  bool hasKing = std::find(hand.ranks.begin(), hand.ranks.end(), kKing) != hand.ranks.end();
  for (int i = 0; i < kHandSize; ++i) {
    values[i] = hand.ranks[i];
    if (hasAce && hasKing && values[i] < kTen) values[i] += kRanks;
  }
  std::sort(values.begin(), values.end(), std::greater<int>());
  // A repeated rank fails here too, as its difference is 0.
  for (int i = 1; i < kHandSize; ++i) {
    if (values[i] != values[i - 1] - 1) return false;
  }
  return true;
}

bool IsOneSuit(const Hand& hand) {
  return std::all_of(hand.suits.begin(), hand.suits.end(), [&](Suit suit) { return suit == hand.suits[0]; });
}

}  // namespace

HandClass ClassifyHand(const Hand& hand) {
  int total = 0;
  for (Rank rank : hand.ranks) total += rank;

  // Each card counts itself and the cards of its rank after it: a pair gives 2 then 1.
  std::array<int, kHandSize> count{};
  for (int i = 0; i < kHandSize; ++i) {
    count[i] = 1;
    for (int j = i + 1; j < kHandSize; ++j) {
      if (hand.ranks[j] == hand.ranks[i]) ++count[i];
    }
  }

  int pairs = 0;
  HandClass result = HandClass::Nothing;
  // K-K-5-5-5 counts 2, 1, 3, 2, 1, which is two pairs and a three. Three of a kind alone counts
  // 3, 2, 1 and so adds one pair. Four of a kind meets its 4 first, and the 3 and 2 after it are
  // ignored.
  for (int i = 0; i < kHandSize; ++i) {
    if (count[i] == 2 && result != HandClass::FourOfAKind) ++pairs;
    if (count[i] == 3 && result != HandClass::FourOfAKind) result = HandClass::ThreeOfAKind;
    if (count[i] == 4) result = HandClass::FourOfAKind;
  }

  // Jacks or better has code 10, so once it is set the low pair test below no longer passes.
  if (pairs == 1 && Below(result, 3)) {
    for (int i = 0; i < kHandSize; ++i) {
      if (count[i] == 2 && IsJackOrBetter(hand.ranks[i])) result = HandClass::JacksOrBetter;
    }
  }
  if (pairs > 1 && Below(result, 3)) result = HandClass::TwoPairs;
  if (pairs == 1 && Below(result, 3)) result = HandClass::LowPair;
  if (result == HandClass::ThreeOfAKind && pairs > 1) result = HandClass::FullHouse;

  if (result == HandClass::Nothing && IsStraight(hand)) result = HandClass::Straight;

  if (IsOneSuit(hand)) {
    // This must come before the flush test: a straight flush, code 8, is not below 6 and so is not
    // lowered to a flush.
    if (result == HandClass::Straight) result = HandClass::StraightFlush;
    if (Below(result, 6)) result = HandClass::Flush;
  }

  if (result == HandClass::StraightFlush && total == kRoyalTotal) result = HandClass::RoyalFlush;
  return result;
}

std::string_view HandClassName(HandClass handClass) {
  switch (handClass) {
    case HandClass::Nothing: return "Nothing";
    case HandClass::LowPair: return "One Pair";
    case HandClass::TwoPairs: return "Two Pairs";
    case HandClass::ThreeOfAKind: return "Three of a Kind";
    case HandClass::Straight: return "Straight";
    case HandClass::Flush: return "Flush";
    case HandClass::FullHouse: return "Full House";
    case HandClass::FourOfAKind: return "Four of a Kind";
    case HandClass::StraightFlush: return "Straight Flush";
    case HandClass::RoyalFlush: return "Royal Flush";
    case HandClass::JacksOrBetter: return "Jacks or Better";
  }
  return "";
}

}  // namespace kestrine::poker
