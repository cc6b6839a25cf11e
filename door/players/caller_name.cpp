/*
 * Makes a caller's name into a fixed-length key padded with zero bytes, and tidies its capitals in
 * place.
 */
#include "door/players/caller_name.h"

#include "common/ascii.h"
#include "door/players/player_record.h"

namespace kestrine::players {

std::string MakeCallerKey(std::string_view name) {
  std::string key(name.substr(0, kPlayerNameLength));
  key.resize(kPlayerNameLength, '\0');
  return key;
}

bool IsBlankName(std::string_view callerKey) {
  // The length 3 is spelled out because a view made from the literal alone would stop at its zero
  // byte.
  return callerKey.find_first_not_of(std::string_view(" \t\0", 3)) == std::string_view::npos;
}

void NormaliseName(std::string& callerKey) {
  callerKey.resize(kPlayerNameLength, '\0');
  callerKey[0] = AsciiUpper(callerKey[0]);
  // Positions are 1-based in the walk; index = position - 1.
  std::size_t position = 2;
  // A blank also consumes the character after it, so "a  bob" with two blanks becomes "A  bob".
  while (position <= kPlayerNameLength && callerKey[position - 1] != '\0') {
    if (callerKey[position - 1] == ' ') {
      ++position;
      if (position <= kPlayerNameLength) callerKey[position - 1] = AsciiUpper(callerKey[position - 1]);
    } else {
      callerKey[position - 1] = AsciiLower(callerKey[position - 1]);
    }
    ++position;
  }
}

}  // namespace kestrine::players
