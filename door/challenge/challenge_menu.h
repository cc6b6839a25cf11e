#pragma once
// The challenge menu's items 1 to 8 and what they work with in a call.
#include "door/challenge/challenge_context.h"

namespace kestrine::core {
struct CallState;
}

namespace kestrine::challenge {

// The call's players, poker table and data directory, with the main screen's status panel
// and the challenge menu panel as the redraws.
ChallengeContext MakeChallengeContext(core::CallState& state);

// Carries out item 1 to 8 of the challenge menu; each returns having redrawn the menu panel.
void RunChallengeItem(ChallengeContext& context, int item);

}  // namespace kestrine::challenge
