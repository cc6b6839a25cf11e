#include "common/real48.h"

#include <cmath>

namespace kestrine {
namespace {

constexpr int kBias = 129;
constexpr int kFractionBits = 39;
constexpr int kMaxExponent = 255;
constexpr uint64_t kHiddenBit = uint64_t{1} << kFractionBits;
constexpr uint64_t kFractionMask = kHiddenBit - 1;

// A non-zero finite value as sign, biased exponent and 40-bit mantissa (hidden bit
// included), the mantissa rounded to nearest, ties to even. The exponent may fall outside
// 1..255; the caller decides what that means.
struct Parts {
  bool negative;
  int exponent;
  uint64_t mantissa;
};

Parts Split(double value) {
  int binaryExponent = 0;
  double fraction = std::frexp(std::fabs(value), &binaryExponent);  // [0.5, 1)
  // frexp's fraction times 2^40 is exact in a double; nearbyint rounds ties to even
  // in the default rounding mode.
  auto mantissa = static_cast<uint64_t>(std::nearbyint(std::ldexp(fraction, kFractionBits + 1)));
  int exponent = binaryExponent - 1 + kBias;
  if (mantissa == kHiddenBit << 1) {
    mantissa = kHiddenBit;
    ++exponent;
  }
  return {std::signbit(value), exponent, mantissa};
}

double Join(bool negative, int exponent, uint64_t mantissa) {
  double magnitude = std::ldexp(static_cast<double>(mantissa), exponent - kBias - kFractionBits);
  return negative ? -magnitude : magnitude;
}

}  // namespace

Real48 Real48::FromDouble(double value) {
  Real48 result;
  if (std::isnan(value) || value == 0.0) return result;
  if (std::isinf(value)) {
    result.value_ = std::signbit(value) ? -Largest().value_ : Largest().value_;
    return result;
  }
  Parts parts = Split(value);
  if (parts.exponent < 1) return result;
  if (parts.exponent > kMaxExponent) {
    result.value_ = parts.negative ? -Largest().value_ : Largest().value_;
    return result;
  }
  result.value_ = Join(parts.negative, parts.exponent, parts.mantissa);
  return result;
}

Real48 Real48::FromBytes(const Bytes& bytes) { return FromBytes(bytes.data()); }

Real48 Real48::FromBytes(const uint8_t* six) {
  Real48 result;
  if (six[0] == 0) return result;
  uint64_t fraction = 0;
  for (int i = 5; i >= 1; --i) fraction = (fraction << 8) | six[i];
  bool negative = (fraction >> kFractionBits) & 1;
  result.value_ = Join(negative, six[0], kHiddenBit | (fraction & kFractionMask));
  return result;
}

Real48::Bytes Real48::ToBytes() const {
  Bytes bytes{};
  ToBytes(bytes.data());
  return bytes;
}

void Real48::ToBytes(uint8_t* six) const {
  for (int i = 0; i < 6; ++i) six[i] = 0;
  if (value_ == 0.0) return;
  // value_ is always exactly representable, so splitting it again rounds nothing.
  Parts parts = Split(value_);
  uint64_t fraction = parts.mantissa & kFractionMask;
  if (parts.negative) fraction |= kHiddenBit;
  six[0] = static_cast<uint8_t>(parts.exponent);
  for (int i = 1; i <= 5; ++i) {
    six[i] = static_cast<uint8_t>(fraction & 0xFF);
    fraction >>= 8;
  }
}

Real48 Real48::Largest() {
  Real48 result;
  result.value_ = Join(false, kMaxExponent, kHiddenBit | kFractionMask);
  return result;
}

}  // namespace kestrine
