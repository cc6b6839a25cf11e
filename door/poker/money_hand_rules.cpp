/*
 * Works out what a bet wins or loses from the hand's class, on a copy of the caller's standing,
 * and puts the result in words.
 */
#include "door/poker/money_hand_rules.h"

#include "common/money_text.h"
#include "door/poker/pay_table.h"

namespace kestrine::poker {

HandOutcome MoneyHandOutcome(Real48 bet, HandClass handClass, const MoneyStanding& before) {
  HandOutcome outcome;
  outcome.handClass = handClass;
  outcome.amount = bet * MoneyMultiplier(handClass);
  outcome.after = before;
  MoneyStanding& after = outcome.after;
  after.bank += outcome.amount;
  // Jacks or better, code 10, passes this test too, so it is singled out inside for its verdict
  // and left out of handsWon.
  if (static_cast<int>(handClass) >= static_cast<int>(HandClass::TwoPairs)) {
    outcome.verdict = handClass == HandClass::JacksOrBetter ? HandVerdict::BreakEven : HandVerdict::Winner;
    if (outcome.amount > after.largestWin) after.largestWin = outcome.amount;
    if (handClass != HandClass::JacksOrBetter) ++after.handsWon;
  } else {
    // The amount is negative here, -10 for a bet of 10, while largestLoss is compared as a
    // positive figure.
    Real48 loss = -outcome.amount;
    if (loss > after.largestLoss) after.largestLoss = loss;
  }
  return outcome;
}

std::string HandOutcomeWords(const HandOutcome& outcome) {
  if (outcome.amount > Real48()) return "won " + TwoDecimalText(outcome.amount);
  if (outcome.amount < Real48()) return "lost " + TwoDecimalText(-outcome.amount);
  return "broke even";
}

}  // namespace kestrine::poker
