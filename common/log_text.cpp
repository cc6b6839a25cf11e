/*
 * Cuts the padding first, then converts what is left byte by byte, so control bytes cannot break a
 * log line.
 */
#include "common/log_text.h"

#include <cstdint>

#include "common/cp437.h"

namespace kestrine {

std::string LogText(std::string_view cp437) {
  // With nothing but zeros, npos + 1 wraps to 0 and the text is empty; zeros further in become
  // blanks.
  std::string_view text = cp437.substr(0, cp437.find_last_not_of('\0') + 1);
  std::string out;
  for (char c : text) {
    const auto byte = static_cast<uint8_t>(c);
    out += byte < 32 || byte == 127 ? std::string(" ") : Cp437ToUtf8(byte);
  }
  return out;
}

}  // namespace kestrine
