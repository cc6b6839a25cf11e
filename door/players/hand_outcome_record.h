#pragma once
// A hand played for money as the caller's record keeps it: the standing the rules work from,
// read from the record, and the standing they give back, written into it.
#include "common/money_standing.h"
#include "door/players/player_record.h"

namespace kestrine::players {

MoneyStanding MoneyStandingOf(const PlayerRecord& record);

// Sets the bank, the hands won and the largest win and loss to the hand's standing after it;
// nothing else of the record changes.
void ApplyHandOutcome(PlayerRecord& record, const MoneyStanding& after);

}  // namespace kestrine::players
