#pragma once
// The one deck of the run: a shuffle reseeded from the time of day, and the taking of cards
// from it. The deck is shuffled again once 41 cards have gone, but only when the
// next hand for money begins, so a hand never runs out of cards.
#include <array>
#include <cstdint>

#include "door/poker/card.h"
#include "common/clock.h"

namespace kestrine::poker {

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

// The next card of the deck. A deck dealt out is shuffled rather than read past its end.
CardFace TakeCard(Deck& deck, Clock& clock);

}  // namespace kestrine::poker
