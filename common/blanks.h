#pragma once
// Blanks in right-aligned fields: money shown without its padding, answers typed with spaces
// between the digits, and the blanks a BBS leaves around a drop file's values.
#include <string>
#include <string_view>

namespace kestrine {

// The text with every blank (' ', and nothing else) taken out.
std::string WithoutBlanks(std::string_view text);

// The text without the blanks before and after it.
std::string_view TrimmedBlanks(std::string_view text);

}  // namespace kestrine
