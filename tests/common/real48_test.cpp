/*
 * Checks Real48, a six-byte floating-point number, by converting between doubles and bytes in both
 * directions. Tables hold known encodings and the edge cases of rounding and range, and a random
 * sweep covers the non-zero exponent bytes. Values beyond the range become the largest one with
 * their sign kept, values too small become plain zero, and arithmetic results follow the same
 * rules.
 */
#include "common/real48.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace kestrine {
namespace {

using Bytes = Real48::Bytes;

// Bytes are compared as hexadecimal text so that a failure prints them readably, for example 81 00
// 00 00 00 00 for one.
std::string Hex(const Bytes& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string text;
  for (uint8_t b : bytes) {
    if (!text.empty()) text += ' ';
    text += digits[b >> 4];
    text += digits[b & 15];
  }
  return text;
}

struct Encoding {
  const char* name;
  double value;
  Bytes bytes;
};

// The first byte is the exponent plus 129, and the top bit of the last byte is the sign. The
// leading 1 of the fraction is not stored: 0.1 is 1.6 * 2^-4, so its first byte is 125, or 0x7D.
// Minus one differs from one only in the last byte, 0x80.
const Encoding kEncodings[] = {
    {"one", 1.0, {0x81, 0, 0, 0, 0, 0}},
    {"tenth", 0.1, {0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}},
    {"million", 1e6, {0x94, 0, 0, 0, 0x24, 0x74}},
    {"minus one", -1.0, {0x81, 0, 0, 0, 0, 0x80}},
    {"half", 0.5, {0x80, 0, 0, 0, 0, 0}},
    {"money", 999999999.99, {0x9E, 0xF6, 0xFF, 0x27, 0x6B, 0x6E}},
    {"smallest", std::ldexp(1.0, -128), {0x01, 0, 0, 0, 0, 0}},
    {"largest", std::ldexp(1.0, 127) - std::ldexp(1.0, 87), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
    {"most negative", -(std::ldexp(1.0, 127) - std::ldexp(1.0, 87)), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    {"zero", 0.0, {0, 0, 0, 0, 0, 0}},
};

TEST(Real48, EncodesAndDecodesKnownValues) {
  for (const Encoding& e : kEncodings) {
    SCOPED_TRACE(e.name);
    EXPECT_EQ(Hex(Real48::FromDouble(e.value).ToBytes()), Hex(e.bytes));
    EXPECT_EQ(Real48::FromBytes(e.bytes).Value(), Real48::FromDouble(e.value).Value());
  }
}

TEST(Real48, BytesRoundTripExactlyForEveryNonZeroExponent) {
  // The fixed seed makes each run try the same bytes, so a failure can be repeated.
  std::mt19937_64 random(20240611);
  for (int exponent = 1; exponent <= 255; ++exponent) {
    for (int sample = 0; sample < 64; ++sample) {
      uint64_t bits = random();
      Bytes bytes{static_cast<uint8_t>(exponent)};
      // The shifts run from 8 to 40 bits, so each of the five fraction bytes gets its own random
      // bits, sign included.
      for (int i = 1; i < 6; ++i) bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
      Real48 decoded = Real48::FromBytes(bytes);
      ASSERT_EQ(Hex(decoded.ToBytes()), Hex(bytes));
      // The decoded double is the value itself, so converting it back changes nothing.
      ASSERT_EQ(Hex(Real48::FromDouble(decoded.Value()).ToBytes()), Hex(bytes));
    }
  }
}

TEST(Real48, ExponentZeroIsZeroWhateverFollows) {
  for (const Bytes& bytes : {Bytes{0, 1, 2, 3, 4, 5}, Bytes{0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, Bytes{0, 0, 0, 0, 0, 0x80}}) {
    Real48 value = Real48::FromBytes(bytes);
    EXPECT_EQ(value.Value(), 0.0);
    EXPECT_EQ(Hex(value.ToBytes()), "00 00 00 00 00 00");
  }
}

struct Conversion {
  const char* name;
  double in;
  double out;
};

// The largest exponent byte, 255, stands for 2^126; times the largest fraction, 2 - 2^-39, that
// gives 2^127 - 2^87.
const double kLargest = std::ldexp(1.0, 127) - std::ldexp(1.0, 87);
const double kSmallest = std::ldexp(1.0, -128);
// The fraction has 40 significant bits, 39 of them stored, so the next value above 1 is 1 + 2^-39.
const double kUlpOfOne = std::ldexp(1.0, -39);

// A tie goes to the neighbour whose last bit is 0: 1.5 steps above one becomes 2 steps, but half a
// step becomes none. Near the lower end, rounding comes before the range check, so a value a hair
// below the smallest is kept while half of it becomes 0.
const Conversion kConversions[] = {
    {"just beyond the largest", std::ldexp(1.0, 127), kLargest},
    {"far beyond the largest", 1e300, kLargest},
    {"far beyond, negative", -1e300, -kLargest},
    {"infinity", std::numeric_limits<double>::infinity(), kLargest},
    {"minus infinity", -std::numeric_limits<double>::infinity(), -kLargest},
    {"not a number", std::numeric_limits<double>::quiet_NaN(), 0.0},
    {"half the smallest", kSmallest / 2, 0.0},
    {"far below the smallest", 1e-300, 0.0},
    {"far below, negative", -1e-300, 0.0},
    {"just below the smallest rounds up to it", kSmallest * (1 - std::ldexp(1.0, -45)), kSmallest},
    {"minus zero", -0.0, 0.0},
    {"half an ulp above one: tie to even", 1 + kUlpOfOne / 2, 1.0},
    {"one and a half ulps: tie to even", 1 + 1.5 * kUlpOfOne, 1 + 2 * kUlpOfOne},
    {"just above half an ulp rounds up", 1 + kUlpOfOne / 2 + std::ldexp(1.0, -52), 1 + kUlpOfOne},
    {"just below half an ulp rounds down", 1 + kUlpOfOne / 2 - std::ldexp(1.0, -52), 1.0},
    {"rounding carries into the exponent", 2 - std::ldexp(1.0, -41), 2.0},
    {"negative values round by magnitude", -(1 + 1.5 * kUlpOfOne), -(1 + 2 * kUlpOfOne)},
};

TEST(Real48, ConvertsToTheNearestValueAndClampsOutOfRange) {
  for (const Conversion& c : kConversions) {
    SCOPED_TRACE(c.name);
    Real48 value = Real48::FromDouble(c.in);
    EXPECT_EQ(value.Value(), c.out);
    // -0.0 equals 0.0, so the comparison above would let a negative zero pass; only the sign bit
    // tells them apart.
    EXPECT_FALSE(std::signbit(value.Value()) && value.Value() == 0.0) << "negative zero";
    EXPECT_EQ(Real48::FromBytes(value.ToBytes()).Value(), value.Value());
  }
  EXPECT_EQ(Real48::Largest().Value(), kLargest);
  EXPECT_EQ(Hex(Real48::FromDouble(-1e-300).ToBytes()), "00 00 00 00 00 00");
}

TEST(Real48, ArithmeticResultsAreRealValues) {
  Real48 tenth = Real48::FromDouble(0.1);
  Real48 sum = tenth + Real48::FromDouble(0.2);
  // Going through the bytes loses nothing, which shows that the sum was already rounded to a value
  // the format can hold.
  EXPECT_EQ(Real48::FromBytes(sum.ToBytes()), sum);
  EXPECT_NE(sum.Value(), 0.1 + 0.2);  // rounded to 40 bits, not kept as a double
  Real48 overflow = Real48::Largest() * Real48::FromDouble(2.0);
  EXPECT_EQ(overflow, Real48::Largest());
  EXPECT_EQ(-Real48::Largest() - Real48::Largest(), -Real48::Largest());
  // Dividing by zero raises no error here; it gives the largest value, as converting infinity
  // does.
  EXPECT_EQ((Real48::FromDouble(1.0) / Real48::FromDouble(0.0)), Real48::Largest());
}

}  // namespace
}  // namespace kestrine
