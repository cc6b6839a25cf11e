#pragma once
// What a hand played for money does to the caller's record.
#include <string>

#include "common/real48.h"
#include "door/players/player_record.h"
#include "door/poker/hand_class.h"

namespace kestrine::poker {

enum class HandVerdict { Winner, BreakEven, Loser };

struct HandOutcome {
  Real48 amount;  // what the bank gained (negative for a loss)
  HandVerdict verdict = HandVerdict::Loser;
};

// Adds the bet times the class's multiplier to the bank and keeps the largest win or loss
// and the hands won. Two pairs and better win, jacks or better breaks even.
HandOutcome SettleMoneyHand(players::PlayerRecord& caller, Real48 bet, HandClass handClass);

// What the hand did to the bank, as the log says it: "won 20.00", "lost 10.00", "broke even".
std::string HandOutcomeWords(const HandOutcome& outcome);

}  // namespace kestrine::poker
