#pragma once
// The hold/drop step of a hand: the caller marks the cards to drop, the dropped cards are
// replaced from the deck and the final hand is announced. Shared by hands for money and
// challenge hands.
#include <string_view>

#include "door/poker/table.h"
#include "door/terminal/terminal.h"

namespace kestrine::screens {

enum class HoldMark { Hold, Drop };

// The marker over a card (row 13, six columns), in the plain style or under the hold cursor.
std::string_view HoldMarker(HoldMark mark, bool underCursor);
int HoldMarkerColumn(int position);  // position 1 to 5
inline constexpr int kHoldMarkerRow = 13;

// Runs until Enter; on return the table's hand holds the final five cards, the final class
// message is on screen and the table's handClass holds the final class.
void ChooseHolds(terminal::Terminal& terminal, poker::PokerTable& table);

}  // namespace kestrine::screens
