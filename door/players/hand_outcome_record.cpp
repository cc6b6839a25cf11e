/*
 * Copies the four money fields between record and standing, one function each way.
 */
#include "door/players/hand_outcome_record.h"

namespace kestrine::players {

MoneyStanding MoneyStandingOf(const PlayerRecord& record) {
  // Filled by position, so the order here matters.
  return {record.bank, record.handsWon, record.largestWin, record.largestLoss};
}

void ApplyHandOutcome(PlayerRecord& record, const MoneyStanding& after) {
  record.bank = after.bank;
  record.handsWon = after.handsWon;
  record.largestWin = after.largestWin;
  record.largestLoss = after.largestLoss;
}

}  // namespace kestrine::players
