#pragma once
// Results of Chall: every challenge the caller issued or received, one at a time, seen from
// his side. Looking is what marks a challenge as seen, and a challenger's look at a settled
// one finishes it.
#include <optional>
#include <string_view>

#include "door/challenge/challenge_context.h"
#include "door/challenge/challenge_status.h"

namespace kestrine::challenge {

// The outcome line for an outcome as the viewer sees it; blanks for none.
std::string_view OutcomeText(std::optional<ChallengeOutcome> outcome);

// Returns to the challenge menu, its panel redrawn.
void ShowChallengeResults(ChallengeContext& context);

}  // namespace kestrine::challenge
