#pragma once
// What each class of hand is worth: the multiplier of the bet in a hand for money and the
// points of a challenge hand.
#include "common/real48.h"
#include "door/poker/hand_class.h"

namespace kestrine::poker {

// Bet times this is added to the bank: 0 for jacks or better, -1 for a losing hand.
Real48 MoneyMultiplier(HandClass handClass);

// 1 for jacks or better, 0 for a losing hand, the odds shown otherwise.
int ChallengePoints(HandClass handClass);

}  // namespace kestrine::poker
