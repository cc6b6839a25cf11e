#include "door/core/money_hand_of_the_call.h"

#include <string>

#include "common/money_text.h"
#include "door/challenge/plays_in_progress.h"
#include "door/core/status_panel_of_the_call.h"
#include "door/screens/play_hand.h"

namespace kestrine::core {

namespace {

// The caller's slot of the plays in progress, under the files' lock; a failure costs only
// the note, which is logged.
void NotePlay(CallState& state, const challenge::PlayInProgress& play) {
  const Result<players::FilesLock::Hold> hold = state.filesLock.Take();
  Status noted = hold.status();
  if (noted.ok()) noted = challenge::WritePlay(state.files, state.dataDir, state.callerNumber, play);
  if (!noted.ok()) state.log.Write("could not note the play in progress (" + noted.Text() + ")");
}

}  // namespace

void PlayMoneyHand(CallState& state) {
  screens::MoneyHand hand{state.terminal, state.poker, state.players, state.callerKey,
                          [&state] { RefreshStatusPanel(state); }};
  if (state.settings.hangUp == HangUpRule::Settles) {
    hand.settledAtTheEnd = [&state](terminal::EndReason reason, const poker::HandOutcome& outcome) {
      state.log.Write("hand settled as dealt after " + terminal::EndReasonText(reason) + ": " +
                      std::string(poker::HandClassName(outcome.handClass)) + ", " + poker::HandOutcomeWords(outcome));
    };
    // The cards as they stand: a kill after the draw leaves the hand the caller was shown.
    const auto noteHand = [&state] {
      challenge::PlayInProgress play;
      play.kind = challenge::PlayKind::MoneyHand;
      play.handNumber = state.Caller().handsPlayed;
      play.bet = state.poker.currentBet;
      for (int position = 1; position <= poker::kHandSize; ++position) {
        play.cards[static_cast<std::size_t>(position - 1)] = state.poker.hand.At(position);
      }
      NotePlay(state, play);
    };
    hand.dealt = noteHand;
    hand.drawn = noteHand;
    hand.settled = [&state] { NotePlay(state, challenge::PlayInProgress{}); };
  }
  screens::PlayHand(hand);
}

}  // namespace kestrine::core
