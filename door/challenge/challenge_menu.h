#pragma once
// The challenge menu's items 1 to 8.
#include "door/challenge/challenge_context.h"

namespace kestrine::challenge {

// Carries out item 1 to 8 of the challenge menu; each returns having redrawn the menu panel.
void RunChallengeItem(ChallengeContext& context, int item);

}  // namespace kestrine::challenge
