#pragma once
// A hand or a contest that a killed call left in progress, settled at the player's next call
// before the welcome, when the sysop has a cut-short play settled (HangUp = settles).
#include "door/core/call_state.h"

namespace kestrine::core {

// Under the files' lock, once the caller's record is found: settles what his slot of the
// plays in progress holds, and logs it. A money hand that a later save already counted is
// only cleared.
void SettlePlayLeft(CallState& state);

}  // namespace kestrine::core
