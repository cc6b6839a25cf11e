/*
 * Reads numbers from text as 32-bit integers, as their low 16 bits or as doubles. Leading blanks
 * and one sign are accepted, but anything after the number, even a blank, makes the text
 * unreadable. ReadDecimalNumber checks the syntax itself, leaves the conversion to from_chars and
 * turns to OutOfRangeMagnitude when the result does not fit a double.
 */
#include "common/numbers.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace kestrine {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::size_t SkipBlanks(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  return i;
}

// The length of the run of decimal digits starting at from.
std::size_t DigitRun(std::string_view text, std::size_t from) {
  std::size_t i = from;
  while (i < text.size() && IsDigit(text[i])) ++i;
  return i - from;
}

// Capping after each digit keeps the exponent's arithmetic within long long however many digits
// the text has.
constexpr long long kExponentCap = 1'000'000'000;

// A decimal text too large or too small for a double: infinity or zero, told apart by the
// decimal order of magnitude of its digits and exponent.
double OutOfRangeMagnitude(std::string_view significand, long long exponent) {
  std::size_t first = significand.find_first_not_of("0.");
  if (first == std::string_view::npos) return 0.0;
  std::size_t point = significand.find('.');
  if (point == std::string_view::npos) point = significand.size();
  // The value lies below 10^order.
  long long order = static_cast<long long>(point) - static_cast<long long>(first);
  // The point takes up one place in the difference: for 0.001, point 1 and first 4 give -3,
  // corrected to -2, and 0.001 lies below 10^-2.
  if (first > point) ++order;
  // A rough order is enough, since results outside a double's range have orders far from 0 on
  // either side.
  return order + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

}  // namespace

std::optional<int32_t> ReadWholeNumber(std::string_view text) {
  std::size_t i = SkipBlanks(text);
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) return std::nullopt;

  if (text[i] == '$') {
    ++i;
    if (i == text.size()) return std::nullopt;
    uint64_t value = 0;
    for (; i < text.size(); ++i) {
      int digit = HexDigitValue(text[i]);
      if (digit < 0) return std::nullopt;
      value = value * 16 + static_cast<uint64_t>(digit);
      // Checked at each digit, so value is below 2^32 before it is multiplied and cannot overflow
      // 64 bits; leading zeros do no harm.
      if (value > 0xFFFFFFFFu) return std::nullopt;
    }
    // A hexadecimal value fills all 32 bits, so $FFFFFFFF is -1.
    auto bits = static_cast<uint32_t>(value);
    // Negation wraps modulo 2^32: -$1 gives -1, and -$FFFFFFFF gives 1.
    if (negative) bits = 0u - bits;
    return static_cast<int32_t>(bits);
  }

  if (DigitRun(text, i) != text.size() - i) return std::nullopt;
  // The negative side reaches one further: -2147483648 reads, 2147483648 does not.
  const uint64_t limit = negative ? uint64_t{1} << 31 : (uint64_t{1} << 31) - 1;
  uint64_t value = 0;
  for (; i < text.size(); ++i) {
    value = value * 10 + static_cast<uint64_t>(text[i] - '0');
    if (value > limit) return std::nullopt;
  }
  // Negated in 64 bits, because 2147483648 has no int32_t form before the sign is applied.
  return static_cast<int32_t>(negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value));
}

int16_t WholeNumberLow16(std::string_view text) {
  std::optional<int32_t> value = ReadWholeNumber(text);
  if (!value) return 0;
  // Higher bits are dropped, not clamped: 70000 gives 4464 and 40000 gives -25536.
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(*value) & 0xFFFFu));
}

std::optional<double> ReadDecimalNumber(std::string_view text) {
  std::size_t i = SkipBlanks(text);
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::size_t start = i;

  std::size_t integerDigits = DigitRun(text, i);
  // Digits are required on both sides of a point, so neither ".5" nor "5." reads.
  if (integerDigits == 0) return std::nullopt;
  i += integerDigits;
  if (i < text.size() && text[i] == '.') {
    std::size_t fractionDigits = DigitRun(text, i + 1);
    if (fractionDigits == 0) return std::nullopt;
    i += 1 + fractionDigits;
  }
  const std::string_view significand = text.substr(start, i - start);
  long long exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool exponentNegative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) exponentNegative = text[i++] == '-';
    std::size_t exponentDigits = DigitRun(text, i);
    if (exponentDigits == 0) return std::nullopt;
    for (; exponentDigits > 0; --exponentDigits, ++i)
      exponent = std::min(exponent * 10 + (text[i] - '0'), kExponentCap);
    if (exponentNegative) exponent = -exponent;
  }
  if (i != text.size()) return std::nullopt;

  // from_chars takes no "+" sign, and neither the locale nor errno plays a part.
  std::string_view number = text.substr(start);
  double magnitude = 0.0;
  auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), magnitude,
                                      std::chars_format::general);
  // from_chars sets end past the matched text even when the result is out of range, so this test
  // holds in that case too.
  if (end != number.data() + number.size()) return std::nullopt;
  if (error == std::errc::result_out_of_range) magnitude = OutOfRangeMagnitude(significand, exponent);
  return negative ? -magnitude : magnitude;
}

}  // namespace kestrine
