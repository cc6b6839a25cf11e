#pragma once
// The six-byte floating-point number in which all money and averages are kept,
// in memory and in the data files.
#include <array>
#include <compare>
#include <cstdint>

namespace kestrine {

class Real48 {
 public:
  using Bytes = std::array<uint8_t, 6>;

  constexpr Real48() = default;
  // The nearest Real48 value; beyond the largest magnitude it clamps to the largest,
  // below the smallest non-zero magnitude it becomes zero. NaN becomes zero.
  static Real48 FromDouble(double value);
  // Exact: every Real48 fits a double. An exponent byte of 0 is zero whatever follows.
  static Real48 FromBytes(const Bytes& bytes);
  static Real48 FromBytes(const uint8_t* six);
  Bytes ToBytes() const;  // zero is six zero bytes
  void ToBytes(uint8_t* six) const;

  double Value() const { return value_; }

  friend Real48 operator+(Real48 a, Real48 b) { return FromDouble(a.value_ + b.value_); }
  friend Real48 operator-(Real48 a, Real48 b) { return FromDouble(a.value_ - b.value_); }
  friend Real48 operator*(Real48 a, Real48 b) { return FromDouble(a.value_ * b.value_); }
  friend Real48 operator/(Real48 a, Real48 b) { return FromDouble(a.value_ / b.value_); }
  Real48 operator-() const { return FromDouble(-value_); }
  Real48& operator+=(Real48 other) { return *this = *this + other; }
  Real48& operator-=(Real48 other) { return *this = *this - other; }
  friend bool operator==(Real48 a, Real48 b) { return a.value_ == b.value_; }
  friend auto operator<=>(Real48 a, Real48 b) { return a.value_ <=> b.value_; }

  static Real48 Largest();

 private:
  double value_ = 0.0;  // always exactly a Real48 value
};

}  // namespace kestrine
