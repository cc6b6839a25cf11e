/*
 * Rounds a tenth of the bank and adds 1, so an empty bank still allows 1.
 */
#include "door/poker/maximum_bet.h"

#include <cmath>

namespace kestrine::poker {

Real48 UncappedMaximumBet(Real48 bank) {
  Real48 tenth = bank * Real48::FromDouble(0.1);
  return Real48::FromDouble(std::round(tenth.Value()) + 1);
}

Real48 MaximumBet(Real48 bank) {
  // Exactly 1,000,000 still allows 100,001.
  if (bank > Real48::FromDouble(1'000'000)) return Real48::FromDouble(100'000);
  return UncappedMaximumBet(bank);
}

}  // namespace kestrine::poker
