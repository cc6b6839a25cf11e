#pragma once
// The checks on the setup program's numeric answers.
#include <string_view>

namespace kestrine::setup {

// A whole number (common/numbers.h) whose low 16 bits, taken unsigned, are 1 to 4.
bool IsValidPort(std::string_view answer);

// A whole number whose low 16 bits are not 0; so a negative number passes.
bool IsValidNonZero(std::string_view answer);

}  // namespace kestrine::setup
