/*
 * Shows the Enter prompts and blocks until an accepted key arrives. The versions with a column and
 * row do the work; the AtPrompt ones pass them the shared prompt place. Neither removes its text,
 * so the caller must blank it or call RestoreShading afterwards.
 */
#include "door/screens/prompts.h"

#include <string>

#include "door/screens/screen_places.h"
#include "door/terminal/key_codes.h"

namespace kestrine::screens {

void PressEnter(terminal::Terminal& terminal, int column, int row) {
  terminal.MoveCursor(column, row);
  terminal.WriteText("\x1b[36mPress Enter to Continue");
  // The empty body is the wait itself: any key other than Enter is read and dropped.
  while (terminal.GetKey() != terminal::kEnter) {
  }
}

bool PressEnterOrQuit(terminal::Terminal& terminal, int column, int row) {
  terminal.MoveCursor(column, row);
  terminal.WriteText("\x1b[36mPress <ENTER> to Continue <Q> Quit");
  for (;;) {
    const uint8_t key = terminal.GetKey();
    if (key == terminal::kEnter) return false;
    // Both cases are tested because the key arrives as typed.
    if (key == 'Q' || key == 'q') return true;
  }
}

void PressEnterAtPrompt(terminal::Terminal& terminal) { PressEnter(terminal, kPromptPlace.column, kPromptPlace.row); }

bool PressEnterOrQuitAtPrompt(terminal::Terminal& terminal) {
  return PressEnterOrQuit(terminal, kPromptPlace.column, kPromptPlace.row);
}

void RestoreShading(terminal::Terminal& terminal, std::string_view before, std::string_view after) {
  std::string text(before);
  text.append(39, '\xB0');
  text += after;
  terminal.WriteAt(kPromptPlace.column, kPromptPlace.row, text);
}

}  // namespace kestrine::screens
