#pragma once
// The fatal-error screen for a missing data file: shown to the sysop alone, then the door ends.
#include "common/file_system.h"
#include "door/core/call_state.h"

namespace kestrine::core {

enum FatalError : int {
  kMissingPlayerFile = 1,
  kMissingConfigFile = 2,
  kMissingDropFile = 3,
  kMissingChallengeFile = 4,
  kMissingWelcomeText = 5,
};

// The message the sysop reads for the error.
const char* FatalErrorMessage(FatalError code);

// Logs the error with why (the file and the system's reason); clears the local screen,
// sounds the tones, names the missing file, waits 5 seconds, closes the port (DTR kept on)
// if it was opened and ends the program with exit code 0. Nothing is saved. When nobody
// watches the local screen, a caller on the line is told in one line that the game is not
// available, instead of being left with silence, and that the SysOp has been told when the
// log (or its fallback) took the line.
[[noreturn]] void ShowFatalError(CallState& state, FatalError code, const Status& why);

// The caller's line when the local screen is off.
inline constexpr const char* kNotAvailableText = "The game is not available right now.";
inline constexpr const char* kSysopToldText = " The SysOp has been told.";

}  // namespace kestrine::core
