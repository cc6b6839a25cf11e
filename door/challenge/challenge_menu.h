#pragma once
// The challenge menu's items 1 to 8.
#include "door/challenge/challenge_context.h"
#include "door/screens/menu.h"

namespace kestrine::challenge {

// Carries out an item of the challenge menu other than Quit; each returns having redrawn the menu panel.
void RunChallengeItem(ChallengeContext& context, screens::ChallengeItem item);

}  // namespace kestrine::challenge
