#pragma once
// The ways out of the door. None of them returns: they unwind to the top of the call, so a
// whole call can also run inside a test.

namespace kestrine::terminal {

// The call must end in order (farewell, save, hand-back). The top of the call catches it and
// runs EndCall; code on the way up that holds something unfinished (a stake in play) puts it
// right as it unwinds.
struct EndCallRequest {};

// The program ends with this exit code. Only main catches it.
struct ProgramExit {
  int code = 0;
};

[[noreturn]] inline void RequestEndCall() { throw EndCallRequest{}; }
[[noreturn]] inline void ExitProgram(int code) { throw ProgramExit{code}; }

}  // namespace kestrine::terminal
