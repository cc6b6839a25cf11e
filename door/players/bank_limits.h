#pragma once
// The limits of a player's bank. The floor is what a player who has lost nearly everything is
// raised to, never above what brings his bank and his own stakes that wait in challenges to
// it, so that a stake staked and then refused or returned is never paid twice. The ceiling is
// the most the status panel's field shows; a larger bank is kept as it is.
#include "common/real48.h"

namespace kestrine::players {

Real48 BankFloor();
Real48 BankCeiling();

// What raises the bank to the floor, with his own stakes that wait in challenges counted as
// his; zero when he has that much already.
Real48 RaiseToTheFloor(Real48 bank, Real48 ownWaitingStakes);

}  // namespace kestrine::players
