#pragma once
// Brings the sysop's terminal from what it shows to what the screen model holds. The bytes
// are composed here alone: cursor positions, colours, and the UTF-8 of each glyph. No byte
// of the screen's content goes out as itself, so nothing a caller or a file holds can reach
// the host terminal as a command.
//
// The bottom-right cell is written like any other: xterm-compatible terminals (xterm, VTE,
// konsole, the Linux console, tmux, screen) defer the wrap after the last column, and the
// next thing sent is always a cursor position, so the host never scrolls.
#include <array>
#include <string>

#include "door/terminal/screen_model.h"

namespace kestrine::terminal {

// What the host terminal shows, as far as the renderer knows.
struct HostView {
  bool known = false;  // false: contents, colours and cursor unknown (start, after a resize)
  std::array<Cell, ScreenModel::kColumns * ScreenModel::kRows> cells{};
  int cursorColumn = 0, cursorRow = 0;  // 0: not known (after a write to the last column)
  int attribute = -1;                   // the colours last sent; -1: not known
};

// The bytes that make the host show wanted; view is updated to match.
std::string Render(HostView& view, const ScreenModel& wanted);
// The bell, as the host terminal is sent it.
std::string RenderBell();
// The colour sequence that takes the host from one PC attribute to another (-1: not known).
std::string RenderAttribute(int from, uint8_t to);

}  // namespace kestrine::terminal
