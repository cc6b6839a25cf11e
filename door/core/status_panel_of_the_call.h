#pragma once
// The caller's status panel as the call redraws it, and the redraw after the players were read
// again: what the menu, a hand and the challenge screens call when the panel may be stale.
#include "door/core/call_state.h"

namespace kestrine::core {

// The status panel for the caller: place, bank, bet, time left. With BankFloor = every-redraw
// the floor is kept first (KeepTheFloor).
void RefreshStatusPanel(CallState& state);

// After ReadPlayersAgain found other nodes' saves: the panel and the count of players.
void ShowPlayersReadAgain(CallState& state);

}  // namespace kestrine::core
