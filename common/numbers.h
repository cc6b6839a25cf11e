#pragma once
// The two ways numbers are read from text in the configuration, the drop file, the setup
// program and the prompts. Text that does not read gives no value; callers then use 0.
#include <cstdint>
#include <optional>
#include <string_view>

namespace kestrine {

// Leading blanks, an optional sign, then decimal digits (fitting a signed 32-bit number)
// or "$" and hexadecimal digits (fitting 32 bits); nothing may follow.
std::optional<int32_t> ReadWholeNumber(std::string_view text);

// The low 16 bits of ReadWholeNumber, the way a 16-bit field receives it; 0 when it does not read.
int16_t WholeNumberLow16(std::string_view text);

// Leading blanks, an optional sign, digits, an optional point with further digits, an
// optional exponent (E or e and a whole number); nothing may follow.
std::optional<double> ReadDecimalNumber(std::string_view text);

}  // namespace kestrine
