#pragma once
// Opening the caller's line at start-up: the port from the configuration's port line, the
// queues, and what happens when a remote call finds no carrier.
#include <string_view>

#include "door/terminal/com_port.h"
#include "door/terminal/console.h"
#include "door/terminal/platform.h"

namespace kestrine::terminal {

// 1 to 4 for exactly "COM 1" to "COM 4"; 0 (which opens COM 1) for anything else.
int ComNumberForPortLine(std::string_view portLine);

// How long the sysop has to take a call without carrier at the local keyboard.
inline constexpr int kSysopTakeoverMs = 5000;

// Opens the port (in local mode too) at the given speed; on failure says so on the local
// screen only. A remote call without carrier (a port that did not open has none) offers the
// sysop the call for local play: a key within kSysopTakeoverMs sets localMode and is left
// waiting; otherwise the port is closed with DTR on and the program ends (ProgramExit 0).
// Returns whether the port opened.
bool OpenCallerLine(ComPort& port, LocalConsole& console, Waiter& waiter, Clock& clock,
                    std::string_view portLine, unsigned speed, bool& localMode);

}  // namespace kestrine::terminal
