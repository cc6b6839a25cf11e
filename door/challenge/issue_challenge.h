#pragma once
// Chall User: the caller names a player, stakes an amount from his bank, plays his five
// hands at once and leaves a waiting challenge for the other player's next call.
#include <vector>

#include "common/file_journal.h"
#include "door/challenge/challenge_context.h"
#include "door/challenge/challenge_file.h"
#include "door/challenge/challenge_record.h"

namespace kestrine::challenge {

// Returns to the challenge menu, its panel redrawn. If the call ends before the record is
// written (during the five hands), the stake goes back to the caller's bank first.
void IssueChallenge(ChallengeContext& context);

// The record that holds the stake appended where the challenge file ends now, whatever the
// other nodes appended meanwhile, with the writes given and the player file, the stake out of
// the bank there, in one step (step_journal.h); a full challenge file takes no more.
Status SaveIssuedChallenge(ChallengeContext& context, ChallengeFile& file, const ChallengeRecord& record,
                           std::vector<StepWrite> alsoWrites);

}  // namespace kestrine::challenge
