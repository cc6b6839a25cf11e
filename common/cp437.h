#pragma once
// Code page 437, the character set of the DOS console and of BBS terminals.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrine {

// The Unicode character a DOS screen shows for a byte (0x00 shows as a blank, 0x01-0x1F and
// 0x7F as their glyphs).
char32_t Cp437ToUnicode(uint8_t byte);
// The same as UTF-8.
std::string Cp437ToUtf8(uint8_t byte);
// The byte for a Unicode character, when code page 437 has it.
std::optional<uint8_t> UnicodeToCp437(char32_t character);
// A whole string of code page 437 bytes as UTF-8.
std::string Cp437StringToUtf8(const std::string& bytes);

// One character read from the front of UTF-8 text.
inline constexpr char32_t kUtf8Invalid = 0xFFFFFFFF;     // not UTF-8; skip length bytes
inline constexpr char32_t kUtf8Incomplete = 0xFFFFFFFE;  // the text ends inside a character
struct Utf8Step {
  char32_t character = kUtf8Incomplete;
  std::size_t length = 0;  // bytes used (at least 1 unless the text is empty)
};
Utf8Step DecodeUtf8(std::string_view text);
// UTF-8 text as code page 437; characters the code page lacks (and broken UTF-8) become unknown.
std::string Utf8StringToCp437(std::string_view text, uint8_t unknown = '?');

}  // namespace kestrine
