#pragma once
// Blanks in right-aligned fields: money shown without its padding, and answers typed with
// spaces between the digits.
#include <string>
#include <string_view>

namespace kestrine {

// The text with every blank (' ', and nothing else) taken out.
std::string WithoutBlanks(std::string_view text);

}  // namespace kestrine
