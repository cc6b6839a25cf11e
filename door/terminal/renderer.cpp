#include "door/terminal/renderer.h"

#include "common/cp437.h"

namespace kestrine::terminal {
namespace {

std::size_t Index(int column, int row) {
  return static_cast<std::size_t>((row - 1) * ScreenModel::kColumns + (column - 1));
}

// A bright foreground is sent as 90-97, which every current terminal shows as a bright
// colour (bold alone is often drawn as a heavier font instead).
int ForegroundCode(uint8_t attribute) {
  const int colour = PcToAnsiColour(attribute & 0x07);
  return (attribute & 0x08) ? 90 + colour : 30 + colour;
}
int BackgroundCode(uint8_t attribute) { return 40 + PcToAnsiColour((attribute >> 4) & 0x07); }

void AppendNumber(std::string& out, int value) { out += std::to_string(value); }

void MoveCursor(std::string& out, HostView& view, int column, int row) {
  if (view.cursorColumn == column && view.cursorRow == row) return;
  out += "\x1b[";
  AppendNumber(out, row);
  out += ';';
  AppendNumber(out, column);
  out += 'H';
  view.cursorColumn = column;
  view.cursorRow = row;
}

}  // namespace

std::string RenderAttribute(int from, uint8_t to) {
  if (from == to) return {};
  std::string codes;
  auto add = [&codes](const std::string& code) {
    if (!codes.empty()) codes += ';';
    codes += code;
  };
  if (from < 0) {
    add("0");
    if (to & 0x80) add("5");
    add(std::to_string(ForegroundCode(to)));
    add(std::to_string(BackgroundCode(to)));
  } else {
    const auto old = static_cast<uint8_t>(from);
    if ((old ^ to) & 0x80) add((to & 0x80) ? "5" : "25");
    if ((old ^ to) & 0x0F) add(std::to_string(ForegroundCode(to)));
    if ((old ^ to) & 0x70) add(std::to_string(BackgroundCode(to)));
  }
  return "\x1b[" + codes + "m";
}

std::string RenderBell() { return "\a"; }

std::string Render(HostView& view, const ScreenModel& wanted) {
  std::string out;
  if (!view.known) {
    // Start from a screen of known blanks.
    out += "\x1b[0m\x1b[H\x1b[2J";
    view.known = true;
    view.cells.fill(Cell{' ', kDefaultAttribute});
    view.attribute = kDefaultAttribute;
    view.cursorColumn = 1;
    view.cursorRow = 1;
  }
  for (int row = 1; row <= ScreenModel::kRows; ++row) {
    for (int column = 1; column <= ScreenModel::kColumns; ++column) {
      const Cell& cell = wanted.At(column, row);
      Cell& shown = view.cells[Index(column, row)];
      if (cell == shown) continue;
      MoveCursor(out, view, column, row);
      out += RenderAttribute(view.attribute, cell.attribute);
      view.attribute = cell.attribute;
      out += Cp437ToUtf8(cell.glyph);
      shown = cell;
      // After the last column the host's cursor waits for a wrap that must never happen.
      view.cursorColumn = column < ScreenModel::kColumns ? column + 1 : 0;
    }
  }
  MoveCursor(out, view, wanted.CursorColumn(), wanted.CursorRow());
  return out;
}

}  // namespace kestrine::terminal
