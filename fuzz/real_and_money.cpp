// Real48 from six arbitrary bytes (and from an arbitrary double), and the texts of money:
// the encoding round trips, and every amount's text has the width, the characters and the
// value it should.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "common/money_text.h"
#include "common/numbers.h"
#include "common/real48.h"
#include "fuzz/property.h"
#include "fuzz/targets.h"

namespace kestrine::fuzz {
namespace {

const double kSmallest = std::ldexp(1.0, -128);

void CheckBytes(const Real48::Bytes& bytes) {
  const Real48 real = Real48::FromBytes(bytes);
  Require(std::isfinite(real.Value()), "a Real48 is not finite");
  Real48::Bytes expected = bytes;
  AsReadReal48(expected.data());
  Require(real.ToBytes() == expected, "a Real48 does not encode back to its bytes");
  Require((real.Value() == 0.0) == (bytes[0] == 0), "only an exponent byte of 0 is zero");
  const Real48 again = Real48::FromDouble(real.Value());
  Require(again == real && again.ToBytes() == real.ToBytes(), "a Real48's value does not make the same Real48");
}

// Any double becomes the nearest Real48, clamped at the largest and flushed to zero (or the
// smallest) below the smallest.
void CheckFromDouble(double value) {
  const Real48 real = Real48::FromDouble(value);
  Require(Real48::FromBytes(real.ToBytes()) == real, "a Real48 made from a double is no Real48");
  const double largest = Real48::Largest().Value();
  const double made = real.Value();
  if (std::isnan(value)) {
    Require(made == 0.0, "NaN is not zero");
  } else if (std::fabs(value) >= largest) {
    Require(made == std::copysign(largest, value), "a double beyond the largest is not clamped to it");
  } else if (std::fabs(value) < kSmallest) {
    Require(made == 0.0 || std::fabs(made) == kSmallest, "a double below the smallest is not zero or the smallest");
  } else {
    // Forty significant bits: the nearest is within half of the last one.
    Require(std::fabs(made - value) <= std::ldexp(std::fabs(value), -40), "a double is not made the nearest Real48");
  }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "1,234,567.89" without its commas.
std::string WithoutCommas(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), ','), text.end());
  return text;
}

void CheckMoneyText(Real48 amount, int width) {
  const std::string two = TwoDecimalText(amount);
  const std::string text = MoneyText(amount, width);
  Require(text.find_first_not_of("0123456789,.- ") == std::string::npos, "money text holds another character");

  const std::size_t first = text.find_first_not_of(' ');
  Require(first != std::string::npos, "money text is all blanks");
  const std::string shown = text.substr(first);
  Require(shown.find(' ') == std::string::npos, "money text has a blank after its first character");
  Require(WithoutCommas(shown) == two, "money text is not the two-decimal amount");

  // The digits and their commas: each comma before a group of three, at most two of them,
  // and only on a positive amount.
  const std::size_t commas = shown.size() - two.size();
  const std::size_t point = shown.find('.');
  const std::size_t wholeDigits = point - commas;
  const std::size_t wanted = !(amount > Real48()) ? 0u : wholeDigits >= 7 ? 2u : wholeDigits >= 4 ? 1u : 0u;
  Require(commas == wanted, "money text has the wrong number of commas");
  for (std::size_t k = 1; k <= commas; ++k) {
    Require(shown[point - 4 * k] == ',', "a comma is not before a group of three digits");
  }
  Require(text.size() == std::max<std::size_t>(width > 0 ? static_cast<std::size_t>(width) : 0, two.size() + commas),
          "money text is not as wide as asked, or wider than it needs");

  // The two decimals are the amount to the nearest hundredth.
  Require(two.size() >= 4 && two[two.size() - 3] == '.' && IsDigit(two[two.size() - 2]) && IsDigit(two.back()),
          "the amount does not end in a point and two digits");
  const std::optional<double> read = ReadDecimalNumber(two);
  Require(read.has_value(), "the two-decimal amount does not read as a number");
  const double value = amount.Value();
  Require(std::fabs(*read - value) <= 0.005 + std::ldexp(std::fabs(value) + 1.0, -51),
          "the two-decimal amount is not the nearest hundredth");
  Require((two[0] == '-') == (*read < 0.0), "the minus does not go with a negative amount");

  const std::string maxBet = MaxBetText(amount);
  const std::size_t digits = maxBet.find_first_not_of(' ');
  Require(maxBet.size() >= 2 && digits != std::string::npos, "the maximum bet is narrower than two");
  Require(ReadDecimalNumber(maxBet.substr(digits)) == std::round(value), "the maximum bet is not the whole amount");
}

}  // namespace

void CheckRealAndMoney(Input input) {
  if (input.size() < 6) return;
  Real48::Bytes bytes;
  std::copy_n(input.begin(), bytes.size(), bytes.begin());
  CheckBytes(bytes);
  const int width = input.size() > 6 ? static_cast<int8_t>(input[6]) : 0;
  CheckMoneyText(Real48::FromBytes(bytes), width);
  if (input.size() >= 15) {
    double value = 0;
    std::memcpy(&value, input.data() + 7, sizeof value);
    CheckFromDouble(value);
  }
}

}  // namespace kestrine::fuzz

KESTRINE_FUZZ_ENTRY(kestrine::fuzz::CheckRealAndMoney)
