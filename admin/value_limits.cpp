#include "admin/value_limits.h"

#include <algorithm>
#include <cstdio>

#include "common/numbers.h"
#include "door/core/caller_name.h"

namespace kestrine::admin {

bool BankInLimits(Real48 bank) { return bank.Value() >= 0 && bank.Value() <= kLargestBank; }

Real48 ClampBank(Real48 bank) { return Real48::FromDouble(std::clamp(bank.Value(), 0.0, kLargestBank)); }

namespace {

bool Digits(std::string_view text) {
  return !text.empty() && text.size() <= 2 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool DayOfTheYear(int month, int day) {
  // February takes 29: the door keeps no year.
  constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month >= 1 && month <= 12 && day >= 1 && day <= kDays[month - 1];
}

}  // namespace

std::optional<std::string> DoorDate(std::string_view typed, std::string& wrong) {
  const std::size_t dash = typed.find('-');
  const std::string_view monthText = typed.substr(0, dash);
  const std::string_view dayText = dash == std::string_view::npos ? "" : typed.substr(dash + 1);
  if (!Digits(monthText) || !Digits(dayText)) {
    wrong = "is no date in the form MM-DD";
    return std::nullopt;
  }
  const int month = *ReadWholeNumber(monthText), day = *ReadWholeNumber(dayText);
  if (!DayOfTheYear(month, day)) {
    wrong = "is not a real date";
    return std::nullopt;
  }
  return core::TodayText(month, day);
}

std::vector<std::string> DateReadings(std::string_view kept) {
  std::vector<std::string> readings;
  // The door writes neither part with a leading zero, so each way of cutting the text in two
  // that gives a month and a day of it is a reading.
  for (std::size_t cut = 1; cut < kept.size(); ++cut) {
    const std::string_view monthText = kept.substr(0, cut), dayText = kept.substr(cut);
    if (!Digits(monthText) || !Digits(dayText) || monthText[0] == '0' || dayText[0] == '0') continue;
    const int month = *ReadWholeNumber(monthText), day = *ReadWholeNumber(dayText);
    if (!DayOfTheYear(month, day)) continue;
    char text[16];
    std::snprintf(text, sizeof text, "%02d-%02d", month, day);
    readings.push_back(text);
  }
  return readings;
}

std::string DateReadingText(std::string_view kept) {
  const std::vector<std::string> readings = DateReadings(kept);
  if (readings.empty()) return "no date";
  std::string text;
  for (const std::string& reading : readings) text += (text.empty() ? "" : " or ") + reading;
  return text;
}

}  // namespace kestrine::admin
