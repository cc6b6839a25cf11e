#pragma once
// The two fixed pages about challenges.
#include "door/challenge/challenge_context.h"

namespace kestrine::challenge {

void ShowChallengeHelp(ChallengeContext& context);
void ShowChallengeInformation(ChallengeContext& context);

}  // namespace kestrine::challenge
