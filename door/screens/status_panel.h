#pragma once
// The left-hand status panel of the main screen and the sysop's status line.
#include <string>

#include "common/real48.h"
#include "door/screens/watchdog.h"
#include "door/terminal/terminal.h"

namespace kestrine::screens {

// Writes the place, the bank (a larger one shown as the ceiling, and kept as it is), the bet
// and the time left.
void DrawStatusPanel(terminal::Terminal& terminal, Watchdog& watchdog, int place, Real48 bank, Real48 currentBet);

// The sysop's line on row 24 of the local screen only.
void DrawSysopLine(terminal::LocalConsole& console, const std::string& portLine, const std::string& speedText);

}  // namespace kestrine::screens
