#pragma once
// How a program that a test started (the door, the setup program) came to its end.
#include <string_view>

namespace kestrine::testing {

// The program's exit code, or 128 plus the signal that ended it, as a shell reports it; status
// is what waitpid gave. A program that crashed (an abort, a bad address, an illegal
// instruction) also fails the running test, whatever the test goes on to check, and the
// failure shows the end of what it wrote on its standard error: an uncaught exception and a
// sanitizer's finding both end a program that way, often after the test has seen all it waits
// for.
int ExitCodeOf(int status, std::string_view program, std::string_view errorOutput);

}  // namespace kestrine::testing
