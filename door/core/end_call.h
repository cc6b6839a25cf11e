#pragma once
// The one orderly end of a call: farewell, save, tidy the challenge file, hand the caller back.
#include <optional>

#include "door/core/call_state.h"

namespace kestrine::core {

// Never returns: ends with ProgramExit{0} (door/terminal/exits.h).
[[noreturn]] void EndCall(CallState& state);

// The minutes the caller keeps for today when the call ends now; no value keeps what the
// record holds.
std::optional<int32_t> MinutesToStore(const CallState& state);

}  // namespace kestrine::core
