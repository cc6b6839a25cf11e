#include "door/core/challenge_context_of_call.h"

#include "door/core/fatal_error.h"
#include "door/core/status_panel_of_the_call.h"
#include "door/core/save_progress.h"
#include "door/poker/deck.h"
#include "door/screens/menu.h"

namespace kestrine::core {

challenge::ChallengeContext MakeChallengeContext(CallState& state) {
  challenge::ChallengeContext context{
      state.terminal,
      state.watchdog,
      state.players,
      state.poker,
      state.files,
      state.dataDir,
      state.config.startingMoney,
      [&state] { RefreshStatusPanel(state); },
      [&state] { screens::DrawMenuPanel(state.terminal, state.menu, screens::kChallengeMenuTitle); },
      [&state](poker::Deck& deck) { poker::ShuffleDeck(deck, state.terminal.clock()); },
      [&state](const Status& error) { ShowFatalError(state, kMissingChallengeFile, error); },
      [&state] { return PlayerFileBytes(state); },
      [&state](std::string_view bytes) { TakeSavedPlayers(state, bytes); },
      [&state](const std::string& line) { state.log.Write(line); },
      [&state] { return state.filesLock.Take(); },
      [&state] {
        if (ReadPlayersAgain(state)) ShowPlayersReadAgain(state);
      },
  };
  context.settleCutShort = state.settings.hangUp == HangUpRule::Settles;
  context.averageMinHands = state.settings.averageMinHands;
  context.stakeInPlay = &state.stakeInPlay;
  context.playSlotToClear = &state.playSlotToClear;
  return context;
}

}  // namespace kestrine::core
