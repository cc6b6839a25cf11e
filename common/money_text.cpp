#include "common/money_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace kestrine {

namespace {

// The decimal digits of a non-negative whole number held in a double. Every amount a screen
// shows fits a 64-bit whole number, converted exactly and without printf's floating-point
// machinery; larger ones go through printf, which writes integral doubles digit for digit.
std::string WholeDigits(double whole) {
  char buffer[400];
  if (whole < 1e18) {
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<uint64_t>(whole)).ptr;
    return std::string(buffer, end);
  }
  std::snprintf(buffer, sizeof buffer, "%.0f", whole);
  return buffer;
}

std::string RightAligned(std::string text, int width) {
  if (width > 0 && text.size() < static_cast<std::size_t>(width)) {
    text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  }
  return text;
}

// A comma before the last `tail` characters, in the place of a leading blank if there is one.
void InsertComma(std::string& text, std::size_t tail) {
  text.insert(text.size() - tail, 1, ',');
  if (text.front() == ' ') text.erase(0, 1);
}

}  // namespace

std::string TwoDecimalText(Real48 amount) {
  // Exact: a Real48 has 40 significant bits, times 100 needs at most 47.
  double cents = std::round(amount.Value() * 100.0);
  if (cents == 0) return "0.00";
  double magnitude = std::fabs(cents);
  double fraction = std::fmod(magnitude, 100.0);
  std::string text = cents < 0 ? "-" : "";
  text += WholeDigits((magnitude - fraction) / 100.0);
  int hundredths = static_cast<int>(fraction);
  text += '.';
  text += static_cast<char>('0' + hundredths / 10);
  text += static_cast<char>('0' + hundredths % 10);
  return text;
}

std::string MoneyText(Real48 amount, int width) {
  std::string text = RightAligned(TwoDecimalText(amount), width);
  if (amount > Real48()) {
    std::size_t point = text.find('.');
    std::size_t firstDigit = text.find_first_not_of(' ');
    std::size_t wholeDigits = point - firstDigit;
    // Both commas count from the end: ",ddd.dd" is six characters, ",ddd,ddd.dd" ten.
    if (wholeDigits >= 4) InsertComma(text, 6);
    if (wholeDigits >= 7) InsertComma(text, 10);
  }
  return text;
}

std::string MaxBetText(Real48 maxBet) {
  double whole = std::round(maxBet.Value());
  std::string text = whole < 0 ? "-" + WholeDigits(-whole) : WholeDigits(std::fabs(whole));
  return RightAligned(text, 2);
}

}  // namespace kestrine
