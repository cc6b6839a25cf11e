#pragma once
// Opening the caller's line at start-up: the port from the configuration's port line, the
// queues, and what happens when a remote call finds no carrier.
#include <functional>
#include <string>
#include <string_view>

#include "door/terminal/com_port.h"
#include "door/terminal/console.h"
#include "door/terminal/platform.h"

namespace kestrine::terminal {

// The port the configuration's port line opens: 2 to 4 for exactly "COM 2" to "COM 4", COM 1
// for anything else.
int ComNumberForPortLine(std::string_view portLine);

// How long the sysop has to take a call without carrier at the local keyboard.
inline constexpr int kSysopTakeoverMs = 5000;

enum class LineOutcome {
  Ready,         // a caller on the line, or local play
  NoCarrier,     // a remote call without carrier: the call cannot go on
  TakenLocally,  // no carrier, and the sysop took the call for local play
};

struct CallerLine {
  bool opened = false;    // the port opened
  std::string openError;  // when it did not: the device and why
  LineOutcome outcome = LineOutcome::Ready;
};

// Opens the port (in local mode too) at the given speed; on failure says so on the local
// screen only. A remote call without carrier (a port that did not open has none) is offered
// to the sysop for local play only when takeoverAllowed: the local screen may well be the
// caller's own terminal (a BBS that runs the door on a pseudo-terminal, a com link that leads
// nowhere), and a caller must never get the sysop's keys. A key within kSysopTakeoverMs then
// gives TakenLocally, the key left waiting; otherwise NoCarrier, and the caller of this closes
// the port (DTR on) and ends the program. A port that does not open is told to openFailed at
// once (the device and why), before any wait.
[[nodiscard]] CallerLine OpenCallerLine(ComPort& port, LocalConsole& console, Waiter& waiter, Clock& clock,
                                        std::string_view portLine, unsigned speed, bool localMode,
                                        bool takeoverAllowed,
                                        const std::function<void(const std::string&)>& openFailed = {});

}  // namespace kestrine::terminal
