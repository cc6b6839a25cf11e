#pragma once
// Leaving the door before the game begins, without touching a data file.
#include "door/core/call_state.h"

namespace kestrine::core {

// Returns the caller to the BBS, the way the ANSI notice's X does.
[[noreturn]] void HandBack(CallState& state);

// The shared files are another node's for longer than a call waits for them.
[[noreturn]] void ShowGameInUse(CallState& state);

// The caller plays on another node of the BBS right now.
[[noreturn]] void ShowAlreadyPlaying(CallState& state);

}  // namespace kestrine::core
