#pragma once
// How much a caller may bet per hand: about a tenth of the bank.
#include "common/real48.h"

namespace kestrine::poker {

// One tenth of the bank (by the Real48 nearest to 0.1, a hair above it), to the nearest
// whole number with halves away from zero, plus 1. No cap: the check after a hand uses this.
Real48 UncappedMaximumBet(Real48 bank);

// The same, except that a bank above 1,000,000 allows 100,000.
Real48 MaximumBet(Real48 bank);

}  // namespace kestrine::poker
