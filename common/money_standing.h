#pragma once
// What a hand played for money reads of a player and changes: his bank and his record of such
// hands. It lies here, beneath both the rules (poker/), which work out a hand's effect on it,
// and the player file's side (players/), which keeps it in the record: players/ lies beneath
// poker/ and may not include it.
#include <cstdint>

#include "common/real48.h"

namespace kestrine {

struct MoneyStanding {
  Real48 bank;
  uint16_t handsWon = 0;  // a hand that breaks even is not one; counted round in 16 bits
  Real48 largestWin;
  Real48 largestLoss;  // as a positive amount

  friend bool operator==(const MoneyStanding&, const MoneyStanding&) = default;
};

}  // namespace kestrine
