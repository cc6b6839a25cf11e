/*
 * Redraws the panel from the call's shared state, adding the player count when the table was
 * reread.
 */
#include "door/core/status_panel_of_the_call.h"

#include <string>

#include "common/settings.h"
#include "door/core/keep_the_floor.h"
#include "door/screens/status_panel.h"

namespace kestrine::core {

void RefreshStatusPanel(CallState& s) {
  // Comes before the bank is read below, so that a raised bank shows in this same redraw.
  if (s.settings.bankFloor == BankFloorRule::EveryRedraw) KeepTheFloor(s);
  screens::DrawStatusPanel(s.terminal, s.watchdog, s.players.currentIndex, s.Caller().bank, s.poker.currentBet);
}

void ShowPlayersReadAgain(CallState& s) {
  RefreshStatusPanel(s);
  s.terminal.WriteAt(24, 6, "\x1b[1;32m" + std::to_string(s.players.count()));
}

}  // namespace kestrine::core
