#pragma once
// The one orderly end of a call: farewell, save, tidy the challenge file, hand the caller back.
#include <optional>
#include <string>

#include "door/core/call_state.h"
#include "door/terminal/exits.h"

namespace kestrine::core {

// Never returns: ends with ProgramExit{0} (door/terminal/exits.h). The reason goes to the log.
[[noreturn]] void EndCall(CallState& state, terminal::EndReason reason);

}  // namespace kestrine::core
