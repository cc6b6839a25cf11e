#pragma once
// The values a record may hold. Money: the door's status panel shows a bank in 14
// characters, which 999,999,999.99 fills, and a bank below nothing cannot be bet from (the
// door raises a bank below 10 to 10 before a bet). Counters are unsigned 16-bit, minutes
// signed 16-bit, never below zero.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/real48.h"

namespace kestrine::admin {

inline constexpr double kLargestBank = 999'999'999.99;

bool BankInLimits(Real48 bank);
// The nearest value in the limits.
Real48 ClampBank(Real48 bank);

// A date as a sysop types it, MM-DD (or M-D), as the door keeps it: month then day, no
// leading zeros, no separator ("12-22" -> "1222"). No value when it is no day of the year.
std::optional<std::string> DoorDate(std::string_view typed);

}  // namespace kestrine::admin
