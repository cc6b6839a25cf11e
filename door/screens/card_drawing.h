#pragma once
// Cards dealt onto the card table: each taken from the deck and drawn in its slot.
#include "door/poker/card.h"
#include "door/poker/table.h"
#include "door/terminal/terminal.h"

namespace kestrine::screens {

// Deals the next card with its picture's top left corner at (column, 15).
poker::CardFace DealCard(terminal::Terminal& terminal, poker::PokerTable& table, int column);
// Five cards into positions 1 to 5.
void DealHand(terminal::Terminal& terminal, poker::PokerTable& table);
// The same in two: the five cards taken from the deck into the hand, then drawn; between the
// two a hand in progress can be noted before the caller sees it.
void TakeHand(terminal::Terminal& terminal, poker::PokerTable& table);
void DrawHand(terminal::Terminal& terminal, const poker::PokerTable& table);
// A new card over the one at the position (1 to 5).
void ReplaceCard(terminal::Terminal& terminal, poker::PokerTable& table, int position);

}  // namespace kestrine::screens
