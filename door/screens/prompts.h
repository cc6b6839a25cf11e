#pragma once
// The prompts that wait for Enter, and row 12 from column 27: the place most screens ask
// at, over a shaded bar.
#include <string_view>

#include "door/terminal/terminal.h"

namespace kestrine::screens {

// "Press Enter to Continue" at the place, waiting for Enter; other keys are not echoed.
void PressEnter(terminal::Terminal& terminal, int column, int row);
// "Press <ENTER> to Continue <Q> Quit" there; true when the caller chose to quit.
bool PressEnterOrQuit(terminal::Terminal& terminal, int column, int row);

// "Press Enter to Continue" at the prompt place, waiting for Enter.
void PressEnterAtPrompt(terminal::Terminal& terminal);
// "Press <ENTER> to Continue <Q> Quit" there; true when the caller chose to quit.
bool PressEnterOrQuitAtPrompt(terminal::Terminal& terminal);
// The 39 shading characters that a prompt there covered, between the colours that open them
// and the text that follows them.
void RestoreShading(terminal::Terminal& terminal, std::string_view before, std::string_view after = "");

}  // namespace kestrine::screens
