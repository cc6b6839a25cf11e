#pragma once
// A hand or a contest that a killed call left in progress, settled at the player's next call
// before the welcome, when the sysop has a cut-short play settled (HangUp = settles).
#include "door/core/call_state.h"

namespace kestrine::core {

// Under the files' lock, once the caller's record is found: settles what his slot of the
// plays in progress holds, and logs it. A money hand that a later save already counted is
// only cleared.
void SettlePlayLeft(CallState& state);

// Under the files' lock, with the caller's number known: whether SettlePlayLeft has anything
// to do, the caller's table of players with it (a play in his slot, or a slot that cannot be
// read, which SettlePlayLeft reports).
bool PlayLeftWaits(CallState& state);

}  // namespace kestrine::core
