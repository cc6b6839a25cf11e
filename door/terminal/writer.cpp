#include <string>

#include "common/pstring.h"
#include "door/terminal/terminal.h"

namespace kestrine::terminal {
namespace {

// Without a colour monitor a red foreground that carries a further parameter goes out as
// black. Writing "30;" over "31;" never forms a new "31;", so one pass from the front finds
// every occurrence a search from the start after each change would find.
void ApplyMonochromeRule(std::string& text) {
  for (std::size_t at = text.find("31;"); at != std::string::npos; at = text.find("31;", at + 3)) {
    text[at + 1] = '0';
  }
}

}  // namespace

void Terminal::WriteText(std::string_view text) {
  std::string working = ClampPString(text);
  if (!colourMonitor) ApplyMonochromeRule(working);
  if (working.empty()) return;
  if (localMode) {
    // No line to pace the output: the console takes the text in one piece.
    console_.ConsoleOut(working);
    return;
  }
  // Each character waits for the one before it to leave, so the local screen keeps pace with
  // what the caller has been sent.
  for (const char& c : working) {
    port_.DrainOutput(20);
    port_.SendByte(static_cast<uint8_t>(c));
    console_.ConsoleOut(std::string_view(&c, 1));
  }
}

void Terminal::MoveCursor(int column, int row) {
  WriteText("\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H");
}

void Terminal::WriteAt(int column, int row, std::string_view text) {
  MoveCursor(column, row);
  WriteText(text);
}

void Terminal::ClearMenuPanel() {
  MoveCursor(32, 2);
  WriteText(std::string(45, ' '));
  for (int row = 3; row <= 10; ++row) {
    MoveCursor(32, row);
    WriteText(std::string(47, ' '));
  }
}

}  // namespace kestrine::terminal
