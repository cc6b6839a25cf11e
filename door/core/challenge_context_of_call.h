#pragma once
// What the challenge screens work with in a call.
#include "door/challenge/challenge_context.h"
#include "door/core/call_state.h"

namespace kestrine::core {

// The call's terminal, players and files, with the main screen's status panel and the
// challenge menu panel as the redraws, and the sysop's settings.
challenge::ChallengeContext MakeChallengeContext(CallState& state);

}  // namespace kestrine::core
