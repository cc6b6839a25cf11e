#pragma once
// The values a record may hold. Money: at most the door's own ceiling (players::BankCeiling,
// the most its status panel shows: the Real48 nearest 999,999,999.99, a hair above it, which
// is what that amount becomes once stored), and a bank below nothing cannot be bet from (the
// door raises a bank below 10 to 10 before a bet). Counters are unsigned 16-bit, minutes
// signed 16-bit, never below zero.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/real48.h"
#include "common/settings.h"

namespace kestrine::admin {

// A bank, a largest win or a largest loss: from nothing to the ceiling.
bool BankInLimits(Real48 bank);
// The nearest value in the limits.
Real48 ClampBank(Real48 bank);

// Challenge earnings, which may be below zero: within the ceiling either way.
bool EarningsInLimits(Real48 earnings);
Real48 ClampEarnings(Real48 earnings);

// A date as a sysop types it, MM-DD (or M-D), as the door keeps it in form: plain, month then
// day with no leading zeros ("12-22" -> "1222", "01-15" -> "115"); padded, MMDD ("0115"). It
// carries no year. No value when it is not in that form or is no day of the year, and then
// why in wrong.
std::optional<std::string> DoorDate(std::string_view typed, DatesRule form, std::string& wrong);

// How a date the door kept, in either form, reads as MM-DD: none when it is no date, one for a
// padded text ("0113"), and two when a plain one could be either, as the plain form writes both
// 01-13 and 11-03 as "113".
std::vector<std::string> DateReadings(std::string_view kept);
// The same in words: "12-22", "01-13 or 11-03", or "no date".
std::string DateReadingText(std::string_view kept);

}  // namespace kestrine::admin
