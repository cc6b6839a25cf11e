#pragma once
// The floor of the caller's bank, as the sysop's settings have it kept.
#include "door/core/call_state.h"

namespace kestrine::core {

// Raises the caller's bank to the floor by what it lacks, his own stakes that wait in
// challenges (and the one in play) counted as his; logged. A challenge file that cannot be
// read raises nothing.
void KeepTheFloor(CallState& state);

}  // namespace kestrine::core
