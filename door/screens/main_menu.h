#pragma once
// The main menu, the challenge menu that takes its place, the quit question and the
// redraw of the main screen.
#include "door/core/call_state.h"

namespace kestrine::screens {

// One choice in the main menu and its action.
void MainMenuChoice(core::CallState& state);

// The status panel for the caller: place, bank, bet, time left.
void RefreshStatusPanel(core::CallState& state);

// Redraws the whole main screen.
void RefreshScreen(core::CallState& state);

// The shading of row 12 from column 27 that a prompt there covered.
void RestoreShading(terminal::Terminal& terminal, const char* colours);

}  // namespace kestrine::screens
