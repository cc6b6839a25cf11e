/*
 * Settles what a killed call left in the caller's slot of the plays in progress. PlayLeftWaits
 * only asks whether there is something to do; SettlePlayLeft reads the slot itself and goes by its
 * kind, with money hands settled here and contests by the challenge code. Both do nothing unless
 * HangUp is settles.
 */
#include "door/core/plays_left.h"

#include <string>

#include "common/money_text.h"
#include "door/challenge/left_contests.h"
#include "door/challenge/plays_in_progress.h"
#include "door/challenge/step_journal.h"
#include "door/core/challenge_context_of_call.h"
#include "door/players/hand_outcome_record.h"
#include "door/poker/money_hand_rules.h"

namespace kestrine::core {

namespace {

// Compares the hand's number with the caller's count. Number 41 against a count of 40 gives 1, so
// the hand is settled; against 41 it gives 0 and the slot is only cleared. The 16-bit cast keeps
// this true where the count wraps: -32768 less 32767 comes to 1.
void SettleHandLeft(CallState& state, challenge::ChallengeContext& context, const challenge::PlayInProgress& play) {
  const StepWrite clearing =
      challenge::PlayWrite(challenge::PlaysPath(state.files, state.dataDir), state.callerNumber, {});
  players::PlayerRecord& caller = state.Caller();
  // The hand's number is the caller's count of hands with it counted: a save since then
  // holds at least as many (counted round in 16 bits, as the record counts).
  if (static_cast<int16_t>(play.handNumber - caller.handsPlayed) <= 0) {
    // A step that fails is logged; the slot then waits for a later call.
    (void)challenge::MakePlayersStep(context, {clearing});
    // The hand is already in the record, so neither the bank nor the count is touched.
    return;
  }
  poker::Hand hand;
  for (int position = 1; position <= poker::kHandSize; ++position) {
    hand.Set(position, play.cards[static_cast<std::size_t>(position - 1)]);
  }
  // A copy of the whole table, taken before the count and the bank change, so that a failed step
  // can be undone in full.
  const players::PlayerTable before = state.players;
  // Brings the count up to the hand's number, so that once this is saved the same note would be
  // cleared and not paid again.
  ++caller.handsPlayed;
  const poker::HandOutcome outcome =
      poker::MoneyHandOutcome(play.bet, poker::ClassifyHand(hand), players::MoneyStandingOf(caller));
  players::ApplyHandOutcome(caller, outcome.after);
  if (!challenge::MakePlayersStep(context, {clearing}).ok()) {
    // Without this the call would go on with a hand counted in memory that the failed step did not
    // settle.
    state.players = before;
    return;
  }
  state.log.Write("hand left by a call that was killed settled as dealt: " +
                  std::string(poker::HandClassName(outcome.handClass)) + ", " + poker::HandOutcomeWords(outcome));
}

}  // namespace

bool PlayLeftWaits(CallState& state) {
  if (state.settings.hangUp != HangUpRule::Settles) return false;
  const Result<challenge::PlayInProgress> play = challenge::ReadPlay(state.files, state.dataDir, state.callerNumber);
  return !play.ok() || play->kind != challenge::PlayKind::None;
}

void SettlePlayLeft(CallState& state) {
  if (state.settings.hangUp != HangUpRule::Settles) return;
  Result<challenge::PlayInProgress> play = challenge::ReadPlay(state.files, state.dataDir, state.callerNumber);
  if (!play.ok()) {
    state.log.Write("could not read the play in progress (" + play.status().Text() + "); it waits");
    // The slot is left as it is, so a later call can try again.
    return;
  }
  CallServicesOfCall services(state);
  challenge::ChallengeContext context = MakeChallengeContext(state, services);
  switch (play->kind) {
    case challenge::PlayKind::None:
      return;
    case challenge::PlayKind::MoneyHand:
      SettleHandLeft(state, context, *play);
      return;
    case challenge::PlayKind::ChallengerContest:
    case challenge::PlayKind::ChallengeeContest:
      challenge::SettleContestLeft(context, *play);
      return;
  }
}

}  // namespace kestrine::core
