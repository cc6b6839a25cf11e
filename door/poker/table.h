#pragma once
// Everything the poker game keeps for the whole run: the one deck, the one hand, the class
// of the latest evaluation and the bet per hand. The call state holds one of these;
// start-up shuffles the deck before the first deal.
#include "common/real48.h"
#include "door/poker/card.h"
#include "door/poker/deck.h"
#include "door/poker/hand_class.h"

namespace kestrine::poker {

struct PokerTable {
  Deck deck;
  Hand hand;  // all ranks 0 until the first deal
  HandClass handClass = HandClass::Nothing;
  Real48 currentBet;  // 0 until the first bet is accepted
};

}  // namespace kestrine::poker
