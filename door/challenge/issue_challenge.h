#pragma once
// Chall User: the caller names a player, stakes an amount from his bank, plays his five
// hands at once and leaves a waiting challenge for the other player's next call.
#include "door/challenge/challenge_context.h"

namespace kestrine::challenge {

// Returns to the challenge menu, its panel redrawn. If the call ends before the record is
// written (during the five hands), the stake goes back to the caller's bank first.
void IssueChallenge(ChallengeContext& context);

}  // namespace kestrine::challenge
