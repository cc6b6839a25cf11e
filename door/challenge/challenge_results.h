#pragma once
// Results of Chall: every challenge the caller issued or received, one at a time, seen from
// his side. Looking is what marks a challenge as seen, and a challenger's look at a settled
// one finishes it.
#include <string_view>

#include "door/challenge/challenge_context.h"

namespace kestrine::challenge {

// The outcome line for an outcome code 5 to 9 as the viewer sees it; blanks for any other.
std::string_view OutcomeText(int outcome);

// Returns to the challenge menu, its panel redrawn.
void ShowChallengeResults(ChallengeContext& context);

}  // namespace kestrine::challenge
