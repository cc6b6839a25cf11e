#pragma once
// Text from the data files as a log line may hold it.
#include <string>
#include <string_view>

namespace kestrine {

// Control bytes as blanks, code page 437 letters as UTF-8, the zero bytes that pad a stored
// name left off.
std::string LogText(std::string_view cp437);

}  // namespace kestrine
