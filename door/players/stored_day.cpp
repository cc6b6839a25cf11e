#include "door/players/stored_day.h"

#include <algorithm>
#include <cstdio>

namespace kestrine::players {

namespace {

// The year as the field's last byte holds it, 1901 to 2155; 0, no year, outside them.
uint8_t YearByte(int year) {
  const int since = year - 1900;
  return since >= 1 && since <= 255 ? static_cast<uint8_t>(since) : 0;
}

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int Number(std::string_view digits) {
  int number = 0;
  for (char c : digits) number = number * 10 + (c - '0');
  return number;
}

// A part of a plain text: one or two digits, never a leading zero, as the door writes them.
bool PlainPart(std::string_view part) { return AllDigits(part) && part.size() <= 2 && part[0] != '0'; }

}  // namespace

bool MonthDay::Real() const {
  constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month >= 1 && month <= 12 && day >= 1 && day <= kDays[month - 1];
}

std::string MonthDay::Text(DatesRule form) const {
  if (form == DatesRule::Plain) return std::to_string(month) + std::to_string(day);
  char text[24];
  std::snprintf(text, sizeof text, "%02d%02d", month, day);
  return text;
}

StoredDay StoredDay::Of(const DateTime& day, DatesRule form) {
  return StoredDay(MonthDay{day.month, day.day}.Text(form), form == DatesRule::Padded ? YearByte(day.year) : 0);
}

StoredDay StoredDay::Kept(const LastDateField& field) {
  std::string text = field.Text();
  // The last byte is the year only where the text leaves it outside its length.
  const uint8_t year = text.size() < kLastDateLength ? field.raw[kLastDateLength] : 0;
  return StoredDay(std::move(text), year);
}

StoredDay StoredDay::FromText(std::string_view text) { return StoredDay(std::string(text), 0); }

bool StoredDay::Padded() const {
  if (text_.size() != 4 || !AllDigits(text_)) return false;
  const std::string_view text = text_;
  return text[0] == '0' || MonthDay{Number(text.substr(0, 2)), Number(text.substr(2))}.Real();
}

std::vector<MonthDay> StoredDay::Readings() const {
  const std::string_view text = text_;
  if (Padded()) {
    const MonthDay day{Number(text.substr(0, 2)), Number(text.substr(2))};
    if (day.Real()) return {day};
    return {};
  }
  std::vector<MonthDay> readings;
  // Each way of cutting the text in two that gives a month and a day of it is a reading.
  for (std::size_t cut = 1; cut < text.size(); ++cut) {
    const std::string_view month = text.substr(0, cut), day = text.substr(cut);
    if (!PlainPart(month) || !PlainPart(day)) continue;
    const MonthDay reading{Number(month), Number(day)};
    if (reading.Real()) readings.push_back(reading);
  }
  return readings;
}

bool StoredDay::IsToday(const DateTime& today, DatesRule form) const {
  const MonthDay day{today.month, today.day};
  if (form == DatesRule::Padded && Padded()) {
    const std::vector<MonthDay> readings = Readings();
    return readings.size() == 1 && readings[0] == day && (year_ == 0 || year_ == YearByte(today.year));
  }
  return text_ == day.Text(DatesRule::Plain);
}

void StoredDay::StoreIn(LastDateField& field) const {
  field.Assign(text_);
  if (year_ != 0 && text_.size() < kLastDateLength) field.raw[kLastDateLength] = year_;
}

}  // namespace kestrine::players
