#pragma once
// The title shown once at start-up: the picture, then its frame flashing until a key, four
// passes, or three idle minutes.
#include "door/screens/watchdog.h"
#include "door/terminal/terminal.h"

namespace kestrine::screens {

enum class TitleOutcome {
  Shown,    // to its end, or cut short by a key
  Stalled,  // not finished within three minutes: the line takes nothing
};

// A caller's byte that stops the flashing stays queued for the next prompt; a local key is
// flushed. After a stall the caller ends the program (port closed, DTR left on).
TitleOutcome ShowTitleSequence(terminal::Terminal& terminal, Watchdog& watchdog);

}  // namespace kestrine::screens
