/*
 * Turns parsed terminal output into changes of the screen model. Feed drives the parser, which
 * calls back into Print, PrintRun, Control or Csi, and Csi picks a handler by the sequence's final
 * byte. Colours and flags build up in the rendition from one m sequence to the next, and the model
 * only receives the attribute byte worked out from them. Bells are kept aside as a count.
 */
#include "door/terminal/ansi_screen.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

namespace kestrine::terminal {
namespace {

using Handler = void (*)(AnsiScreen&, ScreenModel&, const std::vector<int>&);

// The handlers are lambdas without captures, so they convert to plain function pointers and the
// table can be built at compile time.
struct CsiCommand {
  uint8_t finalByte;
  Handler handler;
};

}  // namespace

// Taking the count resets it, so a bell is reported once.
int AnsiScreen::TakeBells() {
  const int bells = bells_;
  bells_ = 0;
  return bells;
}

void AnsiScreen::Print(uint8_t glyph) { model_.Put(glyph); }

void AnsiScreen::PrintRun(std::string_view glyphs) { model_.Put(glyphs); }

void AnsiScreen::Control(uint8_t byte) {
  switch (byte) {
    case '\r': model_.CarriageReturn(); break;
    case '\n': model_.LineFeed(); break;
    case '\b': model_.Backspace(); break;
    // The count stops at 1000, however many bells arrive before it is taken.
    case '\a': bells_ = std::min(bells_ + 1, 1000); break;
    default: model_.Put(byte); break;
  }
}

// Packs the PC attribute byte: foreground in bits 0-2, bright in bit 3, background in bits 4-6,
// blink in bit 7. Reverse swaps the two colours before bright is added, so bright stays with
// whatever is then the foreground: grey on black with bright and reverse gives 0x78.
uint8_t AnsiScreen::Attribute() const {
  uint8_t foreground = rendition_.foreground, background = rendition_.background;
  if (rendition_.reverse) std::swap(foreground, background);
  return static_cast<uint8_t>(foreground | (rendition_.bright ? 0x08 : 0) | (background << 4) |
                              (rendition_.blink ? 0x80 : 0));
}

void AnsiScreen::SelectGraphicRendition(const std::vector<int>& params) {
  // "\e[m" is "\e[0m"; an empty parameter is 0 as well.
  const std::size_t count = std::max<std::size_t>(params.size(), 1);
  // Parameters apply from left to right on top of what earlier sequences left. "0;1;37" resets,
  // then sets bright and white, giving 0x0F.
  for (std::size_t i = 0; i < count; ++i) {
    const int value = CsiArgument(params, i, 0, 0);
    if (value == 0) {
      rendition_ = Rendition{};
    } else if (value == 1) {
      rendition_.bright = true;
    } else if (value == 5) {
      rendition_.blink = true;
    } else if (value == 7) {
      rendition_.reverse = true;
    } else if (value >= 30 && value <= 37) {
      rendition_.foreground = AnsiToPcColour(value - 30);
    } else if (value >= 40 && value <= 47) {
      rendition_.background = AnsiToPcColour(value - 40);
    }
    // Anything else (38, 39, 49, 90-97 and the like) is not known to DOS terminals: ignored.
  }
  // The model gets the attribute once, after the last parameter, so the steps between never reach
  // it.
  model_.SetAttribute(Attribute());
}

// Modes 0 and 1 use the cursor's own cell as one end of the range; a mode other than 0, 1 or 2
// does nothing.
void AnsiScreen::EraseInDisplay(int mode) {
  if (mode == 2) {
    // ANSI.SYS and BBS terminals home the cursor as well.
    model_.Clear();
  } else if (mode == 0) {
    model_.EraseRange(model_.CursorColumn(), model_.CursorRow(), ScreenModel::kColumns, ScreenModel::kRows);
  } else if (mode == 1) {
    model_.EraseRange(1, 1, model_.CursorColumn(), model_.CursorRow());
  }
}

void AnsiScreen::EraseInLine(int mode) {
  const int row = model_.CursorRow();
  if (mode == 0) {
    model_.ClearToEndOfLine();
  } else if (mode == 1) {
    model_.EraseRange(1, row, model_.CursorColumn(), row);
  } else if (mode == 2) {
    model_.EraseRange(1, row, ScreenModel::kColumns, row);
  }
}

// The lambdas may call the private erase and rendition methods because they are written inside a
// member function.
void AnsiScreen::Csi(const std::vector<int>& params, std::string_view intermediates, bool privateMarker,
                     uint8_t finalByte) {
  // Sorted by final byte, each byte once.
  static constexpr CsiCommand kCommands[] = {
      {'A', [](AnsiScreen&, ScreenModel& m, const std::vector<int>& p) { m.MoveBy(0, -CsiArgument(p, 0, 1, 1)); }},
      {'B', [](AnsiScreen&, ScreenModel& m, const std::vector<int>& p) { m.MoveBy(0, CsiArgument(p, 0, 1, 1)); }},
      {'C', [](AnsiScreen&, ScreenModel& m, const std::vector<int>& p) { m.MoveBy(CsiArgument(p, 0, 1, 1), 0); }},
      {'D', [](AnsiScreen&, ScreenModel& m, const std::vector<int>& p) { m.MoveBy(-CsiArgument(p, 0, 1, 1), 0); }},
      {'H', [](AnsiScreen&, ScreenModel& m, const std::vector<int>& p) {
         // The sequence gives row then column, while MoveTo takes the column first: "\e[5;10H"
         // becomes MoveTo(10, 5).
         m.MoveTo(CsiArgument(p, 1, 1, 1), CsiArgument(p, 0, 1, 1));
       }},
      {'J', [](AnsiScreen& s, ScreenModel&, const std::vector<int>& p) { s.EraseInDisplay(CsiArgument(p, 0, 0, 0)); }},
      {'K', [](AnsiScreen& s, ScreenModel&, const std::vector<int>& p) { s.EraseInLine(CsiArgument(p, 0, 0, 0)); }},
      {'f', [](AnsiScreen&, ScreenModel& m, const std::vector<int>& p) {
         m.MoveTo(CsiArgument(p, 1, 1, 1), CsiArgument(p, 0, 1, 1));
       }},
      {'m', [](AnsiScreen& s, ScreenModel&, const std::vector<int>& p) { s.SelectGraphicRendition(p); }},
      {'s', [](AnsiScreen&, ScreenModel& m, const std::vector<int>&) { m.SaveCursor(); }},
      {'u', [](AnsiScreen&, ScreenModel& m, const std::vector<int>&) { m.RestoreCursor(); }},
  };
  // Looks for a neighbouring pair that does not rise, so a duplicate or misplaced row stops the
  // build. Otherwise the later of two equal rows would silently win in the lookup table.
  static_assert(std::adjacent_find(std::begin(kCommands), std::end(kCommands), [](const CsiCommand& a, const CsiCommand& b) {
                  return a.finalByte >= b.finalByte;
                }) == std::end(kCommands));
  // The commands by final byte (0x40-0x7E, all below 0x80), looked up at once: a screen has
  // hundreds of sequences.
  static constexpr std::array<Handler, 0x80> kByFinalByte = [] {
    // Starts with null handlers, so a final byte without a command stays null and is ignored at
    // the call.
    std::array<Handler, 0x80> byFinalByte{};
    for (const CsiCommand& command : kCommands) byFinalByte[command.finalByte] = command.handler;
    return byFinalByte;
  }();
  // The size test must come before the lookup, as a byte can reach 255 and the table has 128
  // entries. The marker test keeps "\e[?2J" from clearing the screen.
  if (privateMarker || !intermediates.empty() || finalByte >= kByFinalByte.size()) return;
  if (const Handler handler = kByFinalByte[finalByte]) handler(*this, model_, params);
}

}  // namespace kestrine::terminal
