/*
 * Keeps the 80 by 25 grid as one row-major array, with a cursor that stays inside it between
 * calls. Glyphs go in at the cursor, which then moves on, wraps after the last column and, on the
 * bottom row, scrolls the grid up instead. Writes, erasures and the row scrolled in take the
 * current attribute, so it has to be set before them. Reading cells or text changes nothing.
 */
#include "door/terminal/screen_model.h"

#include <algorithm>

#include "common/cp437.h"

namespace kestrine::terminal {
namespace {

// Places are 1-based: column 1 of row 2 gives 80. Nothing is checked here, so callers pass places
// already in range.
std::size_t Index(int column, int row) {
  return static_cast<std::size_t>((row - 1) * ScreenModel::kColumns + (column - 1));
}

}  // namespace

ScreenModel::ScreenModel() { cells_.fill(Cell{' ', kDefaultAttribute}); }

const Cell& ScreenModel::At(int column, int row) const {
  return cells_[Index(std::clamp(column, 1, kColumns), std::clamp(row, 1, kRows))];
}

void ScreenModel::Put(uint8_t glyph) {
  cells_[Index(column_, row_)] = Cell{glyph, attribute_};
  if (column_ < kColumns) {
    ++column_;
    return;
  }
  // DOS and BBS terminals wrap as soon as column 80 is written, not at the next glyph.
  column_ = 1;
  LineFeed();
}

void ScreenModel::Put(std::string_view glyphs) {
  while (!glyphs.empty()) {
    // Never 0, as the column is at most 80 here: from column 78, five glyphs go as 3, then 2 on
    // the next row.
    const auto count = std::min<std::size_t>(glyphs.size(), static_cast<std::size_t>(kColumns - column_ + 1));
    Cell* cell = &cells_[Index(column_, row_)];
    for (std::size_t i = 0; i < count; ++i) cell[i] = Cell{static_cast<uint8_t>(glyphs[i]), attribute_};
    glyphs.remove_prefix(count);
    column_ += static_cast<int>(count);
    if (column_ > kColumns) {
      column_ = 1;
      LineFeed();
    }
  }
}

void ScreenModel::CarriageReturn() { column_ = 1; }

void ScreenModel::LineFeed() {
  if (row_ < kRows) {
    ++row_;
  } else {
    ScrollUp();
  }
}

void ScreenModel::Backspace() {
  if (column_ > 1) --column_;
}

void ScreenModel::MoveTo(int column, int row) {
  column_ = std::clamp(column, 1, kColumns);
  row_ = std::clamp(row, 1, kRows);
}

void ScreenModel::MoveBy(int columns, int rows) {
  // Clamp the step first so that no count can overflow the sum.
  columns = std::clamp(columns, -kColumns, kColumns);
  rows = std::clamp(rows, -kRows, kRows);
  MoveTo(column_ + columns, row_ + rows);
}

void ScreenModel::Clear() {
  cells_.fill(Cell{' ', attribute_});
  column_ = 1;
  row_ = 1;
}

void ScreenModel::ClearToEndOfLine() { EraseRange(column_, row_, kColumns, row_); }

void ScreenModel::EraseRange(int fromColumn, int fromRow, int toColumn, int toRow) {
  const std::size_t first = Index(std::clamp(fromColumn, 1, kColumns), std::clamp(fromRow, 1, kRows));
  const std::size_t last = Index(std::clamp(toColumn, 1, kColumns), std::clamp(toRow, 1, kRows));
  // An end that lies before the start erases nothing.
  for (std::size_t i = first; i <= last && i < cells_.size(); ++i) cells_[i] = Cell{' ', attribute_};
}

void ScreenModel::SaveCursor() {
  savedColumn_ = column_;
  savedRow_ = row_;
}

// Without an earlier save this goes to column 1, row 1.
void ScreenModel::RestoreCursor() { MoveTo(savedColumn_, savedRow_); }

void ScreenModel::ScrollUp() {
  // The ranges overlap; a forward copy is right because the destination starts first.
  std::copy(cells_.begin() + kColumns, cells_.end(), cells_.begin());
  std::fill(cells_.end() - kColumns, cells_.end(), Cell{' ', attribute_});
}

std::string ScreenModel::RowText(int row) const {
  std::string text;
  for (int column = 1; column <= kColumns; ++column) text += Cp437ToUtf8(At(column, row).glyph);
  return text;
}

std::string ScreenModel::Dump() const {
  std::string dump;
  for (int row = 1; row <= kRows; ++row) {
    std::string text = RowText(row);
    // In a blank row the search gives npos, and npos + 1 is 0, so the whole row goes.
    text.erase(text.find_last_not_of(' ') + 1);
    if (row > 1) dump += '\n';
    dump += text;
  }
  return dump;
}

}  // namespace kestrine::terminal
