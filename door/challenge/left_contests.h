#pragma once
// A contest that a killed call left in the caller's slot of the plays in progress, settled
// by his next call before anything else, as a contest cut short is settled (HangUp =
// settles): the hands not played count nothing.
#include "door/challenge/challenge_context.h"
#include "door/challenge/plays_in_progress.h"

namespace kestrine::challenge {

// Under the files' lock: the challenger's contest is issued with the points he scored, its
// stake taken from his bank; the challengee's settles the challenge he had accepted, when it
// still waits. Each in one step with the slot cleared, and logged. A contest that can no
// longer be settled (the challenge gone, the bank too small) is logged and its slot cleared;
// one whose step fails stays for a later call.
void SettleContestLeft(ChallengeContext& context, const PlayInProgress& play);

}  // namespace kestrine::challenge
