#pragma once
// The main menu, the challenge menu that takes its place, the quit question and the
// redraw of the main screen.
#include "door/core/call_state.h"

namespace kestrine::core {

enum class MenuOutcome { Stay, Quit };

// One choice in the main menu and its action; Quit once the caller has confirmed it.
MenuOutcome MainMenuChoice(CallState& state);

// Redraws the whole main screen.
void RefreshScreen(CallState& state);

}  // namespace kestrine::core
