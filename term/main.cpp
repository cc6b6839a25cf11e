// kestrine-term DEVICE | kestrine-term --door DIR [-- ARGS]: a caller's terminal for the door.
#include <cstdio>
#include <string>
#include <vector>

#include "term/caller_terminal.h"

// Turns the command line into arguments, leaving out the program's own name, and hands them to the
// terminal, whose result becomes the exit code. A line that makes no sense gets its reason and the
// usage on standard error and exit code 2.
int main(int argc, char** argv) {
  std::string error;
  const std::optional<kestrine::term::Arguments> arguments =
      kestrine::term::ParseArguments(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!arguments) {
    std::fprintf(stderr,
                 "%s\nusage: kestrine-term DEVICE\n       kestrine-term --door DIR [-- DOOR-ARGUMENTS]\n"
                 "Ctrl-] ends the terminal.\n",
                 error.c_str());
    return 2;
  }
  return kestrine::term::RunCallerTerminal(*arguments);
}
