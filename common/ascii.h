#pragma once
// Letter case for ASCII only. Bytes from 128 up are code page 437 letters and signs that the
// door shows as they are; the C library's toupper and tolower would depend on the locale.
#include <cstdint>
#include <string>
#include <string_view>

namespace kestrine {

// a to z as A to Z; every other byte as it is.
constexpr char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
// A key as the terminal gives it: a letter or, after an extended-key prefix, a scan code.
constexpr uint8_t AsciiUpper(uint8_t key) {
  return key >= 'a' && key <= 'z' ? static_cast<uint8_t>(key - 'a' + 'A') : key;
}
// A to Z as a to z; every other byte as it is.
constexpr char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The text with AsciiUpper applied to each byte.
std::string AsciiUpper(std::string_view text);

// The same length and the same bytes but for the case of ASCII letters.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

}  // namespace kestrine
