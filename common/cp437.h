#pragma once
// Code page 437, the character set of the DOS console and of BBS terminals.
#include <cstdint>
#include <optional>
#include <string>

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

}  // namespace kestrine
