#pragma once
// The ways out of the door. None of them returns: they unwind to the top of the call, so a
// whole call can also run inside a test.

#include <string>

namespace kestrine::terminal {

// Why a call ends in order.
enum class EndReason {
  Quit,            // the caller answered yes to the quit question
  LostCarrier,     // the line dropped
  HangupSignal,    // SIGHUP, SIGTERM, SIGINT or SIGQUIT
  HeldLine,        // the caller's side held the output too long (XOFF, clear-to-send low)
  LineTookNothing, // the caller's side took none of the output too long
  Inactivity,      // no key for four minutes
  TimeUsedUp,      // today's allowance is spent
  SysopHangUp,     // Ctrl-X at the sysop's keyboard
  ConsoleClosed,   // the sysop's terminal has gone in local play
};

// The call must end in order (farewell, save, hand-back). The top of the call catches it and
// runs EndCall; code on the way up that holds something unfinished (a stake in play) puts it
// right as it unwinds.
struct EndCallRequest {
  EndReason reason = EndReason::Quit;
};

// The program ends with this exit code. Only main catches it.
struct ProgramExit {
  int code = 0;
};

[[noreturn]] inline void RequestEndCall(EndReason reason) { throw EndCallRequest{reason}; }

// How the log names an end: "quit", "lost carrier", "hang-up signal (SIGHUP)", ...
std::string EndReasonText(EndReason reason);
[[noreturn]] inline void ExitProgram(int code) { throw ProgramExit{code}; }

}  // namespace kestrine::terminal
