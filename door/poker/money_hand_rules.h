#pragma once
// What a hand played for money does: worked out from values, written nowhere.
#include <string>

#include "common/money_standing.h"
#include "common/real48.h"
#include "door/poker/hand_class.h"

namespace kestrine::poker {

enum class HandVerdict { Winner, BreakEven, Loser };

struct HandOutcome {
  HandClass handClass = HandClass::Nothing;
  HandVerdict verdict = HandVerdict::Loser;
  Real48 amount;        // what the bank gained (negative for a loss)
  MoneyStanding after;  // the caller's standing with the hand counted
};

// Adds the bet times the class's multiplier to the bank and keeps the largest win or loss and
// the hands won. Two pairs and better win, jacks or better breaks even (and is compared with
// the largest win all the same), the rest lose the bet.
HandOutcome MoneyHandOutcome(Real48 bet, HandClass handClass, const MoneyStanding& before);

// What the hand did to the bank, as the log says it: "won 20.00", "lost 10.00", "broke even".
std::string HandOutcomeWords(const HandOutcome& outcome);

}  // namespace kestrine::poker
