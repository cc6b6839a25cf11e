#pragma once
// Brings the sysop's terminal from what it shows to what the screen model holds. The bytes
// are composed here alone: cursor positions, colours, and the UTF-8 of each glyph. No byte
// of the screen's content goes out as itself, so nothing a caller or a file holds can reach
// the host terminal as a command.
//
// The bottom-right cell is written like any other: xterm-compatible terminals (xterm, VTE,
// konsole, the Linux console, tmux, screen) defer the wrap after the last column, and the
// next thing sent is always a cursor position, so the host never scrolls.
//
// Most terminals open at 80 by 24. On a terminal smaller than the screen the kept row (the
// sysop's line on the mirror) is drawn on the terminal's last row, so its keys stay in sight,
// and after each whole redraw the last row first says, until what it covers next changes, that
// 80 by 25 is wanted. Rows and columns that do not fit are left out; a larger terminal shows
// the screen at the top left.
#include <array>
#include <string>

#include "door/terminal/screen_model.h"

namespace kestrine::terminal {

// What the host terminal shows, as far as the renderer knows.
struct HostView {
  bool known = false;  // false: contents, colours and cursor unknown (start, after a resize)
  int columns = ScreenModel::kColumns, rows = ScreenModel::kRows;  // the host terminal's size
  int keptRow = 0;  // the row shown on a short terminal's last row; 0: rows past it are left out
  // The size notice stands on the host's last row while the row under it is unchanged.
  bool noticeShown = false;
  std::array<Cell, ScreenModel::kColumns> underNotice{};
  std::array<Cell, ScreenModel::kColumns * ScreenModel::kRows> cells{};
  int cursorColumn = 0, cursorRow = 0;  // 0: not known (after a write to the last column)
  int attribute = -1;                   // the colours last sent; -1: not known
};

// Forgets what the host shows, which a resize leaves unknown, and takes its new size.
void ResetView(HostView& view, int columns, int rows, int keptRow = 0);
// The bytes that make the host show wanted; view is updated to match.
std::string Render(HostView& view, const ScreenModel& wanted);
// The bell, as the host terminal is sent it.
std::string RenderBell();
// The colour sequence that takes the host from one PC attribute to another (-1: not known).
std::string RenderAttribute(int from, uint8_t to);

}  // namespace kestrine::terminal
