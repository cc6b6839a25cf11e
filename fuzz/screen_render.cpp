// Arbitrary bytes through the local console, as the caller is sent them and as the door's own
// local text in its colours and places, each piece drawn on the sysop's terminal. That terminal is the tests' xterm
// model, which notes anything the renderer should never send: whatever the caller was sent,
// the sysop's terminal gets only the renderer's own sequences and shows what the console holds.
#include <algorithm>
#include <string>
#include <string_view>

#include "common/cp437.h"
#include "door/terminal/console.h"
#include "door/terminal/screen_model.h"
#include "fuzz/property.h"
#include "fuzz/targets.h"
#include "tests/support/caller_screen.h"

namespace kestrine::fuzz {
namespace {

using terminal::ScreenModel;

// Nothing here reads a key or waits: the console only needs something to hold.
class NoKeyboard : public terminal::Keyboard {
 public:
  bool KeyWaiting() override { return false; }
  uint8_t ReadKey() override { return 0; }
  void Flush() override {}
};

class StillClock : public Clock, public terminal::Waiter {
 public:
  DateTime Now() override { return {}; }
  int64_t MonotonicMs() override { return 0; }
  void Sleep(int) override {}
  void Wait(unsigned, int) override {}
};

class SysopTerminal : public terminal::HostDisplay {
 public:
  void Write(std::string_view bytes) override {
    xterm.Feed(bytes);
    written += bytes.size();
  }
  testing::XtermScreen xterm;
  std::size_t written = 0;
};

void CheckShown(const SysopTerminal& host, const ScreenModel& model) {
  const testing::XtermScreen& xterm = host.xterm;
  if (!xterm.problems.empty()) throw PropertyBroken("the sysop's terminal was sent " + xterm.problems);
  Require(xterm.scrolls == 0, "the sysop's terminal scrolled");
  for (int row = 1; row <= ScreenModel::kRows; ++row) {
    for (int column = 1; column <= ScreenModel::kColumns; ++column) {
      const terminal::Cell& wanted = model.At(column, row);
      const terminal::Cell& shown = xterm.cells[testing::XtermScreen::Index(column, row)];
      // The glyph as seen: a zero byte shows as a blank.
      Require(Cp437ToUnicode(shown.glyph) == Cp437ToUnicode(wanted.glyph) && shown.attribute == wanted.attribute,
              "the sysop's terminal does not show what the console holds");
    }
  }
  Require(xterm.column == model.CursorColumn() && xterm.row == model.CursorRow(),
          "the sysop's cursor is not where the console's is");
}

}  // namespace

void CheckScreenRender(Input input) {
  NoKeyboard keyboard;
  StillClock clock;
  SysopTerminal host;
  terminal::LocalConsole console(keyboard, clock, clock, &host);
  CheckShown(host, console.screen());

  // Each piece is a byte that says how long it is and what it is, then its bytes.
  for (std::size_t at = 0; at < input.size();) {
    const uint8_t header = input[at++];
    // Every drawing looks at the whole screen, so the pieces are not made too short.
    const std::size_t length = std::min<std::size_t>(1 + header, input.size() - at);
    const std::string_view piece = AsText(input.subspan(at, length));
    at += length;
    if (piece.empty()) break;

    const int bellsBefore = host.xterm.bells;
    switch (header & 3) {
      case 0:
        console.ConsoleOut(piece);
        // The sysop's terminal shows the caller's output at the next wait.
        console.Present();
        // A piece rings once however many bells it holds, and only when it holds one.
        Require(host.xterm.bells - bellsBefore == (piece.find('\a') != std::string_view::npos ? 1 : 0),
                "the caller's bells did not ring once a piece");
        break;
      case 1:
        console.LocalWrite(piece);
        break;
      case 2: {
        // The sysop's own lines: a colour, then text ended or not.
        const auto colour = static_cast<uint8_t>(piece[0]);
        console.SetLocalColour(static_cast<terminal::Colour>(colour & 0x0F), static_cast<terminal::Colour>(colour >> 4));
        console.LocalWrite(piece.substr(1), (colour & 0x80) != 0);
        break;
      }
      default:
        // Anywhere, off the screen too, or a clear local screen.
        if (piece.size() < 2) {
          console.ClearLocalScreen();
        } else {
          console.PlaceLocalCursor(static_cast<int8_t>(piece[0]), static_cast<int8_t>(piece[1]));
          console.LocalWrite(piece.substr(2));
        }
        break;
    }
    if ((header & 3) != 0) Require(host.xterm.bells == bellsBefore, "local text rang the bell");
    CheckShown(host, console.screen());

    const std::size_t written = host.written;
    console.Present();
    Require(host.written == written, "a second drawing of the same screen sent something");
  }
}

}  // namespace kestrine::fuzz

KESTRINE_FUZZ_ENTRY(kestrine::fuzz::CheckScreenRender)
