/*
 * Copies at most the first maxLength bytes; shorter text stays whole.
 */
#include "common/pstring.h"

namespace kestrine {

std::string ClampPString(std::string_view text, std::size_t maxLength) {
  return std::string(text.substr(0, maxLength));
}

}  // namespace kestrine
