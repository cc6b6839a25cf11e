/*
 * Puts the row before the column, as the terminal's sequence wants.
 */
#include "setup/screen_codes.h"

namespace kestrine::setup {

std::string CursorTo(int column, int row) {
  return "\x1B[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

}  // namespace kestrine::setup
