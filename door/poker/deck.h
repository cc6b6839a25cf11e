#pragma once
// The one deck of the run: a shuffle reseeded from the time of day, and the dealing of cards
// onto the card table. The deck is shuffled again once 41 cards have gone, but only when the
// next hand for money begins, so a hand never runs out of cards.
#include <array>
#include <cstdint>

#include "door/poker/card.h"
#include "common/clock.h"

namespace kestrine::terminal {
class Terminal;
}

namespace kestrine::poker {

struct PokerTable;

// Once next reaches this, 41 cards have been dealt and the next hand for money shuffles.
inline constexpr int kReshuffleAt = 42;

struct Deck {
  std::array<Card, kCardsInDeck> cards{};  // dealing order; card number i is cards[i - 1]
  int16_t next = 1;                        // 1-based index of the next card to deal
  bool reshuffleNeeded = false;
};

// A new random order, drawn from a generator seeded afresh from the clock's reading of the
// time of day at its full resolution, so two shuffles within one second still differ.
void ShuffleDeck(Deck& deck, Clock& clock);

// Deals the next card with its picture's top left corner at (column, 15).
CardFace DealCard(terminal::Terminal& terminal, PokerTable& table, int column);
// Five cards into positions 1 to 5.
void DealHand(terminal::Terminal& terminal, PokerTable& table);
// A new card over the one at the position (1 to 5).
void ReplaceCard(terminal::Terminal& terminal, PokerTable& table, int position);

}  // namespace kestrine::poker
