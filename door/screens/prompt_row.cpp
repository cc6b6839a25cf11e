/*
 * Binds the terminal's own Enter prompts to the shared prompt place and repaints the bar they
 * cover. The bar is built as one string, so a single WriteAt sends the opening colours, the 39
 * shading characters and the closing text.
 */
#include "door/screens/prompt_row.h"

#include <string>

#include "door/screens/screen_places.h"

namespace kestrine::screens {

void PressEnterAtPrompt(terminal::Terminal& terminal) { terminal.PressEnter(kPromptPlace.column, kPromptPlace.row); }

bool PressEnterOrQuitAtPrompt(terminal::Terminal& terminal) {
  return terminal.PressEnterOrQuit(kPromptPlace.column, kPromptPlace.row);
}

void RestoreShading(terminal::Terminal& terminal, std::string_view before, std::string_view after) {
  std::string text(before);
  text.append(39, '\xB0');
  text += after;
  terminal.WriteAt(kPromptPlace.column, kPromptPlace.row, text);
}

}  // namespace kestrine::screens
