#include "tests/support/ans_file.h"

namespace kestrine::testing {
namespace {

std::string Sgr(uint8_t attribute) {
  std::string codes = "\x1b[0";
  if (attribute & 0x08) codes += ";1";
  if (attribute & 0x80) codes += ";5";
  codes += ";3" + std::to_string(terminal::PcToAnsiColour(attribute & 0x07));
  codes += ";4" + std::to_string(terminal::PcToAnsiColour((attribute >> 4) & 0x07));
  return codes + "m";
}

// The bytes a viewer would act on rather than draw are drawn as blanks: the bell, backspace,
// tab, the line ends, DOS's end of file and Escape.
uint8_t Drawable(uint8_t glyph) {
  switch (glyph) {
    case 0x00: case 0x07: case 0x08: case 0x09: case 0x0A: case 0x0D: case 0x1A: case 0x1B: return ' ';
    default: return glyph;
  }
}

}  // namespace

std::string AnsFile(const terminal::ScreenModel& screen) {
  using terminal::ScreenModel;
  std::string out = "\x1b[0m\x1b[2J";
  int attribute = -1;
  for (int row = 1; row <= ScreenModel::kRows; ++row) {
    // Blanks in the plain colours at the end of a row are what a cleared screen holds anyway.
    int last = ScreenModel::kColumns;
    while (last > 0 && screen.At(last, row) == terminal::Cell{' ', terminal::kDefaultAttribute}) --last;
    if (last == 0) continue;
    out += "\x1b[" + std::to_string(row) + ";1H";
    for (int column = 1; column <= last; ++column) {
      const terminal::Cell& cell = screen.At(column, row);
      if (cell.attribute != attribute) {
        attribute = cell.attribute;
        out += Sgr(cell.attribute);
      }
      out += static_cast<char>(Drawable(cell.glyph));
    }
  }
  return out + "\x1b[0m";
}

}  // namespace kestrine::testing
