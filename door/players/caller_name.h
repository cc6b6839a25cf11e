#pragma once
// The caller's name as the player file's key.
#include <string>
#include <string_view>

namespace kestrine::players {

// The name's first 36 characters followed by zero bytes up to 36.
std::string MakeCallerKey(std::string_view name);

// Whether the key names nobody: nothing in it but blanks, tabs and zero bytes (a drop file's
// empty name lines give " ").
bool IsBlankName(std::string_view callerKey);

// Capitalises each word that follows a single blank and lower-cases the rest, on the 36-byte
// key: "JOHN SMITH" and "john smith" both become "John Smith". Only ASCII letters change.
void NormaliseName(std::string& callerKey);

}  // namespace kestrine::players
