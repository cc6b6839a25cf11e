/*
 * Copies text without its spaces: "1 250" becomes "1250", while tabs stay.
 */
#include "common/blanks.h"

namespace kestrine {

std::string WithoutBlanks(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  for (char c : text) {
    if (c != ' ') kept += c;
  }
  return kept;
}

}  // namespace kestrine
