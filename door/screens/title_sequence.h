#pragma once
// The title shown once at start-up: the picture, then its frame flashing until a key, four
// passes, or three idle minutes.
#include "door/terminal/terminal.h"

namespace kestrine::screens {

// A caller's byte that stops the flashing stays queued for the next prompt; a local key is
// flushed. Three minutes without the title finishing (a stalled line) end the program with
// the port closed and DTR left on.
void ShowTitleSequence(terminal::Terminal& terminal);

}  // namespace kestrine::screens
