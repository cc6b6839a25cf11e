#pragma once
// The caller's screen as a BBS terminal keeps it: the door's interpreter on the door's screen
// model, and the answer such a terminal gives a cursor-position request (ESC [ 6 n):
// ESC [ row ; column R, 1-based, for the cursor where the request stands in the stream. A
// door asks it to learn what the terminal reads: a character of three UTF-8 bytes moves this
// terminal's cursor three columns, as code page 437 has it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "door/terminal/ansi_screen.h"
#include "door/terminal/screen_model.h"

namespace kestrine::term {

class AnsweringScreen final : public terminal::AnsiScreen {
 public:
  explicit AnsweringScreen(terminal::ScreenModel& model) : AnsiScreen(model), model_(model) {}

  void Csi(const std::vector<int>& params, std::string_view intermediates, bool privateMarker,
           uint8_t finalByte) override;
  // What the line is owed for the requests fed since the answers were last taken, in order.
  std::string TakeAnswers();

 private:
  terminal::ScreenModel& model_;
  std::string answers_;
};

}  // namespace kestrine::term
