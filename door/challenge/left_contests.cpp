/*
 * Carries a contest that a killed call left behind through to the files. SettleContestLeft opens
 * the challenge file and sends the play by its kind to IssueLeft or AnswerLeft. Both change the
 * player table in memory, then give the record, the player file and the emptied slot to one step,
 * and restore the table when that step fails. A play that no longer fits the files goes to Forget,
 * which empties the slot by itself.
 */
#include "door/challenge/left_contests.h"

#include <string>
#include <vector>

#include "common/money_text.h"
#include "door/challenge/challenge_file.h"
#include "door/challenge/challenge_hands.h"
#include "door/challenge/challenge_names.h"
#include "door/challenge/issue_challenge.h"
#include "door/challenge/step_journal.h"

namespace kestrine::challenge {

namespace {

std::string Played(const PlayInProgress& play) {
  return ", left by a call that was killed (" + std::to_string(play.hands) + " of 5 hands played)";
}

// Travels in the same step as the result: with a separate clearing, a kill between the two could
// settle the contest twice or lose it.
std::vector<StepWrite> Clearing(ChallengeContext& context) {
  return {PlayWrite(PlaysPath(context.files, context.dataDir), context.players.Current().number, PlayInProgress{})};
}

void Forget(ChallengeContext& context, const std::string& why) {
  context.call.Log("the contest a killed call left " + why + "; it is dropped");
  if (Status cleared = WritePlay(context.files, context.dataDir, context.players.Current().number, PlayInProgress{});
      !cleared.ok()) {
    context.call.Log("could not clear the play in progress (" + cleared.Text() + ")");
  }
}

void IssueLeft(ChallengeContext& context, ChallengeFile& file, ChallengeRecord record, const PlayInProgress& play) {
  players::PlayerTable& table = context.players;
  if (FindPlayerByNumber(table, record.challengee) == nullptr) {
    return Forget(context, "was issuing a challenge to player #" + std::to_string(record.challengee) +
                               ", who is no longer in the player file");
  }
  // The stake is taken here, so the bank is read as not yet having paid it. A stake equal to the
  // bank passes and leaves zero.
  if (record.stake > table.Current().bank) {
    return Forget(context, "was issuing a challenge for " + TwoDecimalText(record.stake) +
                               ", more than the bank holds now");
  }
  record.challengerPoints = play.points;
  const players::PlayerTable before = table;
  table.Current().bank -= record.stake;
  if (!SaveIssuedChallenge(context, file, record, Clearing(context)).ok()) {
    // Without this the caller would go on with a bank short of a stake that no saved challenge
    // accounts for.
    context.players = before;
    return;
  }
  context.call.Log("challenged " + LoggedName(table, record.challengee) + " for " + TwoDecimalText(record.stake) +
              " with " + std::to_string(record.challengerPoints) + " points" + Played(play));
}

void AnswerLeft(ChallengeContext& context, ChallengeFile& file, const PlayInProgress& play) {
  ChallengeRecord record;
  // The search stops at the first match, so LastReadNumber below is the number of the record to
  // overwrite.
  bool found = false;
  while (!found && file.ReadNext(record)) found = StillWaiting(record, play.challenge);
  if (!found) return Forget(context, "was answering a challenge that no longer waits");
  players::PlayerTable& table = context.players;
  const players::PlayerTable before = table;
  // Must come before SettleChallenge, which learns the challengee's score from the record alone.
  record.challengeePoints = play.points;
  SettleChallenge(table, table.Current(), record);
  if (!MakeChallengeStep(context, file, file.LastReadNumber(), record, WithPlayers::Yes, Clearing(context)).ok()) {
    context.players = before;
    return;
  }
  context.call.Log("accepted the challenge of " + LoggedName(table, record.challenger) + " for " +
              TwoDecimalText(record.stake) + " with " + std::to_string(record.challengeePoints) + " points to " +
              std::to_string(record.challengerPoints) + Played(play));
}

}  // namespace

void SettleContestLeft(ChallengeContext& context, const PlayInProgress& play) {
  Result<ChallengeFile> file = ChallengeFile::Open(context.files, context.dataDir);
  if (!file.ok()) {
    context.call.Log("could not settle the contest a killed call left (" + file.status().Text() + "); it waits");
    return;
  }
  // A play of another kind passes both tests and nothing is done with it.
  if (play.kind == PlayKind::ChallengerContest) IssueLeft(context, *file, play.challenge, play);
  if (play.kind == PlayKind::ChallengeeContest) AnswerLeft(context, *file, play);
}

}  // namespace kestrine::challenge
