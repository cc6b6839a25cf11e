/*
 * Keeps money within the limits of a record and turns a typed date into the door's form, refusing
 * days no calendar has.
 */
#include "admin/value_limits.h"

#include <algorithm>

#include "common/numbers.h"
#include "door/core/caller_name.h"

namespace kestrine::admin {

bool BankInLimits(Real48 bank) { return bank.Value() >= 0 && bank.Value() <= kLargestBank; }

Real48 ClampBank(Real48 bank) { return Real48::FromDouble(std::clamp(bank.Value(), 0.0, kLargestBank)); }

std::optional<std::string> DoorDate(std::string_view typed) {
  const std::size_t dash = typed.find('-');
  if (dash == std::string_view::npos) return std::nullopt;
  const std::string_view monthText = typed.substr(0, dash), dayText = typed.substr(dash + 1);
  auto digits = [](std::string_view text) {
    return !text.empty() && text.size() <= 2 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  // This also makes the dereferences below valid, as one or two digits form a whole number.
  // "1-2-3" fails here because its day text is "2-3".
  if (!digits(monthText) || !digits(dayText)) return std::nullopt;
  const int month = *ReadWholeNumber(monthText), day = *ReadWholeNumber(dayText);
  // February takes 29: the door keeps no year.
  constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month is tested first because it indexes kDays.
  if (month < 1 || month > 12 || day < 1 || day > kDays[month - 1]) return std::nullopt;
  return core::TodayText(month, day);
}

}  // namespace kestrine::admin
