#pragma once
// A card is one byte 1 to 52: ace to king of spades, then clubs, diamonds and hearts.
// A hand holds the decoded rank and suit of each of its five cards, not the card values.
#include <array>
#include <cstdint>

namespace kestrine::poker {

using Card = uint8_t;  // 1 to 52
using Rank = uint8_t;  // 1 ace, 2 to 10, 11 jack, 12 queen, 13 king; 0 in an empty hand
using Suit = uint8_t;  // 1 hearts, 2 diamonds, 3 clubs, 4 spades

inline constexpr Rank kAce = 1, kTen = 10, kJack = 11, kQueen = 12, kKing = 13;
inline constexpr Suit kHearts = 1, kDiamonds = 2, kClubs = 3, kSpades = 4;
inline constexpr int kCardsInDeck = 52;
inline constexpr int kRanks = 13;
inline constexpr int kSuits = 4;

struct CardFace {
  Rank rank = 0;
  Suit suit = 0;
  friend bool operator==(const CardFace&, const CardFace&) = default;
};

constexpr CardFace DecodeCard(Card card) {
  int index = card - 1;
  return {static_cast<Rank>(index % kRanks + 1), static_cast<Suit>(kSuits - index / kRanks)};
}

constexpr Card EncodeCard(Rank rank, Suit suit) {
  return static_cast<Card>(kRanks * (kSuits - suit) + rank);
}

// Positions are numbered 1 to 5 from the left, as on the card table; the arrays are
// 0-based, so position p lives at index p - 1 (use the accessors to keep that in one place).
inline constexpr int kHandSize = 5;

struct Hand {
  std::array<Rank, kHandSize> ranks{};
  std::array<Suit, kHandSize> suits{};

  CardFace At(int position) const { return {ranks[position - 1], suits[position - 1]}; }
  void Set(int position, CardFace face) {
    ranks[position - 1] = face.rank;
    suits[position - 1] = face.suit;
  }
  friend bool operator==(const Hand&, const Hand&) = default;
};

// The left column of a position's slot on the card table (rows 15 to 21).
constexpr int SlotColumn(int position) { return 4 + 16 * (position - 1); }
inline constexpr int kCardTopRow = 15;

}  // namespace kestrine::poker
