#include "door/poker/money_hand_rules.h"

#include "common/money_text.h"
#include "door/poker/pay_table.h"

namespace kestrine::poker {

HandOutcome SettleMoneyHand(players::PlayerRecord& caller, Real48 bet, HandClass handClass) {
  HandOutcome outcome;
  outcome.amount = bet * MoneyMultiplier(handClass);
  caller.bank += outcome.amount;
  if (static_cast<int>(handClass) >= static_cast<int>(HandClass::TwoPairs)) {
    outcome.verdict = handClass == HandClass::JacksOrBetter ? HandVerdict::BreakEven : HandVerdict::Winner;
    if (outcome.amount > caller.largestWin) caller.largestWin = outcome.amount;
    if (handClass != HandClass::JacksOrBetter) ++caller.handsWon;
  } else {
    Real48 loss = -outcome.amount;
    if (loss > caller.largestLoss) caller.largestLoss = loss;
  }
  return outcome;
}

std::string HandOutcomeWords(const HandOutcome& outcome) {
  if (outcome.amount > Real48()) return "won " + TwoDecimalText(outcome.amount);
  if (outcome.amount < Real48()) return "lost " + TwoDecimalText(-outcome.amount);
  return "broke even";
}

}  // namespace kestrine::poker
