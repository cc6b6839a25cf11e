#include "door/terminal/renderer.h"

#include "common/cp437.h"

#include <algorithm>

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

bool Small(const HostView& view) { return view.columns < ScreenModel::kColumns || view.rows < ScreenModel::kRows; }

// The host row that shows a row of the screen, or 0 when it is left out.
int HostRow(const HostView& view, int row) {
  if (view.rows >= ScreenModel::kRows) return row;
  if (view.keptRow == 0) return row <= view.rows ? row : 0;
  if (row == view.keptRow) return view.rows;
  return row < view.rows ? row : 0;
}

// The row of the screen that the notice covers: the one on the host's last row.
int NoticeRow(const HostView& view) {
  return view.keptRow != 0 ? view.keptRow : std::min(view.rows, ScreenModel::kRows);
}

std::string SizeNotice(const HostView& view) {
  return "This screen wants 80x25; the terminal is " + std::to_string(view.columns) + "x" +
         std::to_string(view.rows) + ". Enlarge the window.";
}

constexpr uint8_t kNoticeAttribute = 0x4F;  // white on red: it covers the sysop's keys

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

void ResetView(HostView& view, int columns, int rows, int keptRow) {
  view.keptRow = keptRow;
  view.known = false;
  // A size the system cannot tell is taken as the screen's own.
  view.columns = columns > 0 ? columns : ScreenModel::kColumns;
  view.rows = rows > 0 ? rows : ScreenModel::kRows;
}

std::string Render(HostView& view, const ScreenModel& wanted) {
  std::string out;
  bool sayNotice = false;
  if (!view.known) {
    // Start from a screen of known blanks.
    out += "\x1b[0m\x1b[H\x1b[2J";
    view.known = true;
    view.cells.fill(Cell{' ', kDefaultAttribute});
    view.attribute = kDefaultAttribute;
    view.cursorColumn = 1;
    view.cursorRow = 1;
    view.noticeShown = false;
    sayNotice = Small(view);
  }
  const int lastColumn = std::min(view.columns, ScreenModel::kColumns);
  bool redrawNoticeRow = false;
  const int noticeRow = NoticeRow(view);
  if (view.noticeShown) {
    for (int column = 1; column <= ScreenModel::kColumns && !redrawNoticeRow; ++column) {
      redrawNoticeRow = !(wanted.At(column, noticeRow) == view.underNotice[column - 1]);
    }
    view.noticeShown = !redrawNoticeRow;
  }
  for (int row = 1; row <= ScreenModel::kRows; ++row) {
    const int hostRow = HostRow(view, row);
    if (hostRow == 0) continue;
    if (row == noticeRow && (sayNotice || view.noticeShown)) continue;
    for (int column = 1; column <= lastColumn; ++column) {
      const Cell& cell = wanted.At(column, row);
      Cell& shown = view.cells[Index(column, row)];
      if (cell == shown && !(redrawNoticeRow && row == noticeRow)) continue;
      MoveCursor(out, view, column, hostRow);
      out += RenderAttribute(view.attribute, cell.attribute);
      view.attribute = cell.attribute;
      out += Cp437ToUtf8(cell.glyph);
      shown = cell;
      // After the last column the host's cursor waits for a wrap that must never happen.
      view.cursorColumn = column < lastColumn ? column + 1 : 0;
    }
  }
  if (sayNotice) {
    std::string notice = SizeNotice(view);
    notice.resize(static_cast<std::size_t>(lastColumn), ' ');
    MoveCursor(out, view, 1, HostRow(view, noticeRow));
    out += RenderAttribute(view.attribute, kNoticeAttribute);
    view.attribute = kNoticeAttribute;
    out += notice;
    view.cursorColumn = 0;
    for (int column = 1; column <= ScreenModel::kColumns; ++column) {
      view.underNotice[column - 1] = wanted.At(column, noticeRow);
      view.cells[Index(column, noticeRow)] = wanted.At(column, noticeRow);
    }
    view.noticeShown = true;
  }
  // A cursor on a row that is left out waits at the end of the last row above the kept one.
  int cursorRow = HostRow(view, wanted.CursorRow());
  int cursorColumn = std::min(wanted.CursorColumn(), lastColumn);
  if (cursorRow == 0) {
    cursorRow = std::max(view.rows - 1, 1);
    cursorColumn = lastColumn;
  }
  MoveCursor(out, view, cursorColumn, cursorRow);
  return out;
}

}  // namespace kestrine::terminal
