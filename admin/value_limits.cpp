/*
 * Holds the ranges for bank and earnings, and converts dates between typed, stored and readable
 * form. A limit test clamps the value and asks whether it came out unchanged, so test and clamp
 * share one definition of the range. DoorDate checks a typed date and gives the form to store;
 * DateReadings goes the other way and may find several dates in one stored text.
 */
#include "admin/value_limits.h"

#include <algorithm>
#include <cstdio>

#include "common/numbers.h"
#include "door/players/bank_limits.h"
#include "door/players/stored_day.h"

namespace kestrine::admin {

bool BankInLimits(Real48 bank) { return ClampBank(bank) == bank; }

// A negative bank becomes zero here, so it differs from its clamped self and BankInLimits refuses
// it.
Real48 ClampBank(Real48 bank) { return std::clamp(bank, Real48(), players::BankCeiling()); }

bool EarningsInLimits(Real48 earnings) { return ClampEarnings(earnings) == earnings; }

Real48 ClampEarnings(Real48 earnings) { return std::clamp(earnings, -players::BankCeiling(), players::BankCeiling()); }

namespace {

bool Digits(std::string_view text) {
  return !text.empty() && text.size() <= 2 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::optional<std::string> DoorDate(std::string_view typed, DatesRule form, std::string& wrong) {
  const std::size_t dash = typed.find('-');
  const std::string_view monthText = typed.substr(0, dash);
  // With no dash the day is empty, which Digits refuses.
  const std::string_view dayText = dash == std::string_view::npos ? "" : typed.substr(dash + 1);
  if (!Digits(monthText) || !Digits(dayText)) {
    wrong = "is no date in the form MM-DD";
    return std::nullopt;
  }
  // Both results are used untested because Digits has let through just one or two digits: "3-7"
  // gets here, "003-07" does not.
  const players::MonthDay day{*ReadWholeNumber(monthText), *ReadWholeNumber(dayText)};
  if (!day.Real()) {
    wrong = "is not a real date";
    return std::nullopt;
  }
  return day.Text(form);
}

std::vector<std::string> DateReadings(std::string_view kept) {
  std::vector<std::string> readings;
  for (const players::MonthDay& day : players::StoredDay::FromText(kept).Readings()) {
    char text[24];
    std::snprintf(text, sizeof text, "%02d-%02d", day.month, day.day);
    readings.push_back(text);
  }
  return readings;
}

std::string DateReadingText(std::string_view kept) {
  const std::vector<std::string> readings = DateReadings(kept);
  if (readings.empty()) return "no date";
  std::string text;
  // Two readings come out joined, as in "03-04 or 04-03".
  for (const std::string& reading : readings) text += (text.empty() ? "" : " or ") + reading;
  return text;
}

}  // namespace kestrine::admin
