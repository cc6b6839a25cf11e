#include "door/poker/deck.h"

#include <random>

#include "door/poker/table.h"
#include "door/terminal/terminal.h"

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
    for (int i = k; i < n; ++i) list[i - 1] = list[i];
  }
  deck.next = 1;
  deck.reshuffleNeeded = false;
}

CardFace DealCard(terminal::Terminal& terminal, PokerTable& table, int column) {
  Deck& deck = table.deck;
  // Hands shuffle in time and never get this far; a deck dealt out is shuffled rather
  // than read past its end.
  if (deck.next > kCardsInDeck) ShuffleDeck(deck, terminal.clock());

  CardFace face = DecodeCard(deck.cards[deck.next - 1]);
  terminal.MoveCursor(column, kCardTopRow);
  terminal.WriteText(table.cardPictures.Of(face));
  ++deck.next;
  if (deck.next >= kReshuffleAt) deck.reshuffleNeeded = true;
  return face;
}

void DealHand(terminal::Terminal& terminal, PokerTable& table) {
  for (int position = 1; position <= kHandSize; ++position) {
    table.hand.Set(position, DealCard(terminal, table, SlotColumn(position)));
  }
}

void ReplaceCard(terminal::Terminal& terminal, PokerTable& table, int position) {
  table.hand.Set(position, DealCard(terminal, table, SlotColumn(position)));
}

}  // namespace kestrine::poker
