#pragma once
// The fatal-error screen for a missing data file: shown to the sysop alone, then the door ends.
#include "door/terminal/terminal.h"

namespace kestrine::core {

enum FatalError : int {
  kMissingPlayerFile = 1,
  kMissingConfigFile = 2,
  kMissingDropFile = 3,
  kMissingChallengeFile = 4,
  kMissingWelcomeText = 5,
};

// Clears the local screen, sounds the tones, names the missing file, waits 5 seconds, closes
// the port (DTR kept on) if it was opened and ends the program with exit code 0. Nothing is saved.
[[noreturn]] void ShowFatalError(terminal::Terminal& terminal, int code);

}  // namespace kestrine::core
