#pragma once
// Accept Chall: every challenge waiting for the caller, one at a time in file order, to
// accept and play, refuse or skip for now.
#include "door/challenge/challenge_context.h"

namespace kestrine::challenge {

// Returns to the challenge menu, its panel redrawn.
void AnswerChallenges(ChallengeContext& context);

}  // namespace kestrine::challenge
