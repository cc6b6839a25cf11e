/*
 * Copies the path byte by byte and escapes the control bytes; the unsigned cast keeps bytes from
 * 128 up out of the below-32 test.
 */
#include "common/path_text.h"

#include <cstdint>

namespace kestrine {

std::string PathText(const std::filesystem::path& path) {
  constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (char c : path.native()) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte >= 32 && byte != 127) {
      text.push_back(c);
      continue;
    }
    text += "\\x";
    text.push_back(kHex[byte >> 4]);
    text.push_back(kHex[byte & 0xF]);
  }
  return text;
}

}  // namespace kestrine
