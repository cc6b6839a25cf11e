#pragma once
// What each class of hand is worth: the multiplier of the bet in a hand for money, the
// points of a challenge hand, and the pay table as the View Values screen shows it.
#include "common/real48.h"
#include "door/poker/hand_class.h"

namespace kestrine::terminal {
class Terminal;
}

namespace kestrine::poker {

// Bet times this is added to the bank: 0 for jacks or better, -1 for a losing hand.
Real48 MoneyMultiplier(HandClass handClass);

// 1 for jacks or better, 0 for a losing hand, the odds shown otherwise.
int ChallengePoints(HandClass handClass);

// The nine pay-table lines over the right-hand panel; the cursor is left at (34, 11).
void ShowPayTable(terminal::Terminal& terminal);

}  // namespace kestrine::poker
