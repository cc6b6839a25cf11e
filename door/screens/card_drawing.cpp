/*
 * Moves cards from the deck into the table's hand and onto the screen, either card by card or as a
 * whole hand taken first and drawn later.
 */
#include "door/screens/card_drawing.h"

#include "door/screens/card_pictures.h"

namespace kestrine::screens {

// Draws the card and returns it without touching the hand; the callers here store it. The clock
// goes along because TakeCard may have to shuffle.
poker::CardFace DealCard(terminal::Terminal& terminal, poker::PokerTable& table, int column) {
  poker::CardFace face = poker::TakeCard(table.deck, terminal.clock());
  terminal.MoveCursor(column, poker::kCardTopRow);
  terminal.WriteText(TheCardPictures().Of(face));
  return face;
}

void DealHand(terminal::Terminal& terminal, poker::PokerTable& table) {
  for (int position = 1; position <= poker::kHandSize; ++position) {
    table.hand.Set(position, DealCard(terminal, table, poker::SlotColumn(position)));
  }
}

void TakeHand(terminal::Terminal& terminal, poker::PokerTable& table) {
  for (int position = 1; position <= poker::kHandSize; ++position) {
    table.hand.Set(position, poker::TakeCard(table.deck, terminal.clock()));
  }
}

// Every position must hold a dealt card, as a rank of 0 has no picture.
void DrawHand(terminal::Terminal& terminal, const poker::PokerTable& table) {
  for (int position = 1; position <= poker::kHandSize; ++position) {
    terminal.MoveCursor(poker::SlotColumn(position), poker::kCardTopRow);
    terminal.WriteText(TheCardPictures().Of(table.hand.At(position)));
  }
}

// The card replaced does not go back into the deck.
void ReplaceCard(terminal::Terminal& terminal, poker::PokerTable& table, int position) {
  table.hand.Set(position, DealCard(terminal, table, poker::SlotColumn(position)));
}

}  // namespace kestrine::screens
