/*
 * Links the challenge screens to the running call: each service passes its request on to the
 * call's state or to a core function that works on it, and MakeChallengeContext bundles that state
 * with the services and settings.
 */
#include "door/core/challenge_context_of_call.h"

#include "door/core/fatal_error.h"
#include "door/core/save_progress.h"
#include "door/core/status_panel_of_the_call.h"
#include "door/poker/deck.h"
#include "door/screens/menu.h"

namespace kestrine::core {

// Without core:: the name would find this method itself, not the function outside the class.
void CallServicesOfCall::RefreshStatusPanel() { core::RefreshStatusPanel(state_); }

void CallServicesOfCall::RedrawMenuTitle() {
  screens::DrawMenuPanel(state_.terminal, state_.menu, screens::kChallengeMenuTitle);
}

void CallServicesOfCall::Shuffle(poker::Deck& deck) { poker::ShuffleDeck(deck, state_.terminal.clock()); }

// Declared [[noreturn]], so ShowFatalError must not come back here.
void CallServicesOfCall::StopForMissingFile(const Status& error) {
  ShowFatalError(state_, kMissingChallengeFile, error);
}

Result<std::string> CallServicesOfCall::PlayerFileBytes() { return core::PlayerFileBytes(state_); }

void CallServicesOfCall::PlayerFileSaved(std::string_view bytes) { TakeSavedPlayers(state_, bytes); }

void CallServicesOfCall::Log(const std::string& line) { state_.log.Write(line); }

Result<players::FilesLock::Hold> CallServicesOfCall::HoldFiles() { return state_.filesLock.Take(); }

void CallServicesOfCall::ReadPlayersAgain() {
  // The players are shown again only when the reading returns true.
  if (core::ReadPlayersAgain(state_)) ShowPlayersReadAgain(state_);
}

challenge::ChallengeContext MakeChallengeContext(CallState& state, CallServicesOfCall& services) {
  challenge::ChallengeContext context{
      state.terminal,
      state.watchdog,
      state.players,
      state.poker,
      state.files,
      state.dataDir,
      state.config.startingMoney,
      services,
  };
  context.settleCutShort = state.settings.hangUp == HangUpRule::Settles;
  context.averageMinHands = state.settings.averageMinHands;
  // These two point into the call's state, so what the screens change there stays after the
  // context is gone; state must outlive it.
  context.stakeInPlay = &state.stakeInPlay;
  context.playSlotToClear = &state.playSlotToClear;
  return context;
}

}  // namespace kestrine::core
