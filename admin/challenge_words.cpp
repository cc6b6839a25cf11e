/*
 * Puts challenge records into words for the sysop. A status byte is decoded by ChallengeStatus and
 * told as its outcome followed by who has seen it, and players are looked up by number in the
 * player table.
 */
#include "admin/challenge_words.h"

#include "admin/text_output.h"
#include "door/challenge/challenge_names.h"
#include "door/challenge/challenge_status.h"

namespace kestrine::admin {

using challenge::ChallengeOutcome;
using challenge::ChallengeStage;
using challenge::ChallengeStatus;

std::string StageInWords(uint8_t status) {
  const ChallengeStatus decoded = ChallengeStatus::Decode(status);
  const std::optional<ChallengeOutcome> outcome = decoded.Outcome();
  // A byte without an outcome leaves here, so the switches below work on decoded values. The note
  // tells whether the status still counts as finished.
  if (!outcome) {
    return "unknown status " + std::to_string(status) +
           (decoded.IsFinished() ? " (dropped at the end of the next call)" : " (kept as it is)");
  }
  std::string words;
  switch (*outcome) {
    case ChallengeOutcome::Waiting: words = "waiting for the challengee's answer"; break;
    case ChallengeOutcome::Refused: words = "refused"; break;
    case ChallengeOutcome::Tie: words = "tied"; break;
    case ChallengeOutcome::ChallengeeWon: words = "challengee won"; break;
    // The outcome is told from the challengee's side, so a loss there reads as the challenger's
    // win.
    case ChallengeOutcome::ChallengeeLost: words = "challenger won"; break;
  }
  switch (*decoded.Stage()) {
    case ChallengeStage::New:
      // A new waiting challenge reads "waiting for the challengee's answer, not seen yet"; a new
      // tie reads "tied, seen by neither".
      words += *outcome == ChallengeOutcome::Waiting ? ", not seen yet" : ", seen by neither";
      break;
    case ChallengeStage::SeenByChallengee: words += ", seen by the challengee"; break;
    case ChallengeStage::SeenByBoth: words += ", seen by both: finished"; break;
  }
  return words;
}

bool HoldsStake(const challenge::ChallengeRecord& record) {
  return ChallengeStatus::Decode(record.status).WaitsForChallengee();
}

std::string NameOfNumber(const players::PlayerTable& table, int16_t number) {
  const players::PlayerRecord* player = challenge::FindPlayerByNumber(table, number);
  return player != nullptr ? ShownPlayerName(*player) : "(no such player)";
}

}  // namespace kestrine::admin
