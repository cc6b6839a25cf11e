#pragma once
// The 80 by 25 text screen of a DOS console or a BBS terminal: a code page 437 byte and a
// PC colour attribute per cell, and a cursor. It knows nothing of escape sequences; the
// interpreter (ansi_screen.h) drives it.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kestrine::terminal {

// PC text attribute: bits 0-3 foreground (bit 3 bright), bits 4-6 background, bit 7 blink.
inline constexpr uint8_t kDefaultAttribute = 0x07;  // light grey on black

// ANSI colour numbers (black red green yellow blue magenta cyan white) and the PC's colour
// numbers (black blue green cyan red magenta brown grey) are the same eight colours in another
// order; the mapping is its own inverse.
constexpr uint8_t AnsiToPcColour(int ansi) {
  constexpr uint8_t kOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kOrder[ansi & 7];
}
constexpr uint8_t PcToAnsiColour(int pc) { return AnsiToPcColour(pc); }

struct Cell {
  uint8_t glyph = ' ';
  uint8_t attribute = kDefaultAttribute;
  friend bool operator==(const Cell&, const Cell&) = default;
};

class ScreenModel {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;

  ScreenModel();

  const Cell& At(int column, int row) const;  // 1-based
  int CursorColumn() const { return column_; }
  int CursorRow() const { return row_; }
  uint8_t attribute() const { return attribute_; }
  void SetAttribute(uint8_t attribute) { attribute_ = attribute; }

  // Writes a glyph at the cursor in the current attribute. Writing column 80 moves the
  // cursor at once to column 1 of the next row; below row 25 the screen scrolls up.
  // Every byte is a glyph here, control codes included.
  void Put(uint8_t glyph);
  // The glyphs one after another, as Put of each: a row's part at a time.
  void Put(std::string_view glyphs);
  void CarriageReturn();
  // Next row, same column, scrolling at row 25 (a bare line feed as ANSI.SYS and BBS
  // terminals take it; the door's texts end lines with "\r\n").
  void LineFeed();
  void Backspace();  // one column left, not past column 1
  void MoveTo(int column, int row);    // clamped to the screen
  void MoveBy(int columns, int rows);  // clamped to the screen
  void Clear();                        // blank in the current attribute, cursor home
  void ClearToEndOfLine();
  // Blanks the cells from one place to another in reading order, both included, in the
  // current attribute; the cursor stays.
  void EraseRange(int fromColumn, int fromRow, int toColumn, int toRow);
  void SaveCursor();
  void RestoreCursor();

  // The glyphs of a row as UTF-8, trailing blanks kept.
  std::string RowText(int row) const;
  // All rows, trailing blanks of each row removed, joined by '\n' (for golden screens).
  std::string Dump() const;

 private:
  void ScrollUp();
  std::array<Cell, kColumns * kRows> cells_{};
  int column_ = 1, row_ = 1;
  int savedColumn_ = 1, savedRow_ = 1;
  uint8_t attribute_ = kDefaultAttribute;
};

}  // namespace kestrine::terminal
