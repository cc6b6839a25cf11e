/*
 * Shuffles by drawing at random from a shrinking ordered list, then deals through deck.next;
 * TakeCard raises reshuffleNeeded and ShuffleDeck clears it.
 */
#include "door/poker/deck.h"

#include <random>


namespace kestrine::poker {

void ShuffleDeck(Deck& deck, Clock& clock) {
  DateTime now = clock.Now();
  std::seed_seq seed{now.year, now.month, now.day, now.hour, now.minute, now.second, now.nanosecond};
  std::mt19937_64 generator(seed);

  std::array<Card, kCardsInDeck> list{};
  for (int i = 0; i < kCardsInDeck; ++i) list[i] = static_cast<Card>(i + 1);

  for (int n = kCardsInDeck; n >= 1; --n) {
    int r = std::uniform_int_distribution<int>(0, n - 1)(generator);
    int k = r == 0 ? n : r;  // uniform over 1 to n
    deck.cards[kCardsInDeck - n] = list[k - 1];
    // Closes the gap, so the first n - 1 slots hold just the cards not yet drawn.
    for (int i = k; i < n; ++i) list[i - 1] = list[i];
  }
  deck.next = 1;
  deck.reshuffleNeeded = false;
}

CardFace TakeCard(Deck& deck, Clock& clock) {
  // Hands shuffle in time and never get this far.
  if (deck.next > kCardsInDeck) ShuffleDeck(deck, clock);
  CardFace face = DecodeCard(deck.cards[deck.next - 1]);
  ++deck.next;
  // Dealing card 41 moves next to 42 and sets the flag.
  if (deck.next >= kReshuffleAt) deck.reshuffleNeeded = true;
  return face;
}

}  // namespace kestrine::poker
