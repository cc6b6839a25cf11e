#pragma once
// Applies the events of the escape-sequence parser to a screen model the way BBS terminals
// and ANSI.SYS do. Sequences it does not know, and known ones with intermediate bytes or a
// private marker, are dropped whole; every byte that is not CR, LF, BS or BEL is a glyph,
// TAB included (the PC's own teletype output shows 0x09 as a circle and keeps no tab stops).
// A bell leaves no glyph; it is counted for the console to ring.
#include <cstdint>
#include <string_view>
#include <vector>

#include "common/ansi_parser.h"
#include "door/terminal/screen_model.h"

namespace kestrine::terminal {

class AnsiScreen : public AnsiListener {
 public:
  explicit AnsiScreen(ScreenModel& model) : model_(model) {}

  // Interprets bytes as the caller's terminal would.
  void Feed(std::string_view bytes) { parser_.Feed(bytes, *this); }
  // Bells rung since the count was last taken.
  int TakeBells();

  void Print(uint8_t glyph) override;
  void PrintRun(std::string_view glyphs) override;
  void Control(uint8_t byte) override;
  void Csi(const std::vector<int>& params, std::string_view intermediates, bool privateMarker,
           uint8_t finalByte) override;

 private:
  // The graphic rendition the m sequences build; the model's attribute is derived from it.
  struct Rendition {
    uint8_t foreground = 7, background = 0;  // PC colour numbers 0-7
    bool bright = false, blink = false, reverse = false;
  };
  void SelectGraphicRendition(const std::vector<int>& params);
  void EraseInDisplay(int mode);
  void EraseInLine(int mode);
  uint8_t Attribute() const;

  ScreenModel& model_;
  AnsiParser parser_;
  Rendition rendition_;
  int bells_ = 0;
};

}  // namespace kestrine::terminal
