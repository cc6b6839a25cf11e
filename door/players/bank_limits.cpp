#include "door/players/bank_limits.h"

namespace kestrine::players {

Real48 BankFloor() { return Real48::FromDouble(10.0); }

// The nearest Real48 to 999,999,999.99 (999,999,999.990234...), which is what a bank at the
// ceiling holds once stored.
Real48 BankCeiling() { return Real48::FromDouble(999999999.99); }

Real48 RaiseToTheFloor(Real48 bank, Real48 ownWaitingStakes) {
  const Real48 held = bank + ownWaitingStakes;
  return held < BankFloor() ? BankFloor() - held : Real48();
}

}  // namespace kestrine::players
