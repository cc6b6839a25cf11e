#include "term/answering_screen.h"

#include <utility>

namespace kestrine::term {

void AnsweringScreen::Csi(const std::vector<int>& params, std::string_view intermediates, bool privateMarker,
                          uint8_t finalByte) {
  // Only the plain request: a private or other report is dropped, as the interpreter drops
  // every sequence it does not know.
  const bool positionRequest = finalByte == 'n' && !privateMarker && intermediates.empty() && params.size() == 1 &&
                               params[0] == 6;
  if (!positionRequest) {
    AnsiScreen::Csi(params, intermediates, privateMarker, finalByte);
    return;
  }
  answers_ += "\x1b[" + std::to_string(model_.CursorRow()) + ";" + std::to_string(model_.CursorColumn()) + "R";
}

std::string AnsweringScreen::TakeAnswers() { return std::exchange(answers_, {}); }

}  // namespace kestrine::term
