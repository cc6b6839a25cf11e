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

// The BBS gave no name for the caller (or the sysop typed none): a record is a name, and
// every nameless caller would play on one.
[[noreturn]] void ShowNoName(CallState& state);
inline constexpr const char* kNoNameText = " Sorry, The Kestrine Poker cannot play without your name.";

}  // namespace kestrine::core
