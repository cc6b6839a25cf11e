/*
 * Sorts the command line into a DoorArguments without ever refusing it: what cannot be used
 * becomes a line in problems and reading goes on. The -L and -T answers come from their own
 * functions, and one pass over the list takes the rest.
 */
#include "door/core/door_arguments.h"

#include "common/path_text.h"

namespace kestrine::core {

namespace {

bool Is(const std::string& argument, const char* upper, const char* lower) {
  return argument == upper || argument == lower;
}

}  // namespace

bool LocalModeRequested(const std::vector<std::string>& arguments) {
  return !arguments.empty() && Is(arguments[0], "-L", "-l");
}

bool TakeoverRequested(const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    if (Is(argument, "-T", "-t")) return true;
  }
  return false;
}

DoorArguments ReadDoorArguments(const std::vector<std::string>& arguments) {
  DoorArguments read;
  read.local = LocalModeRequested(arguments);
  read.takeover = TakeoverRequested(arguments);
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Both were answered above; skipped here so that they are not reported as unknown, even a -L
    // that is not first.
    if (Is(argument, "-L", "-l") || Is(argument, "-T", "-t")) continue;
    if (Is(argument, "-U", "-u")) {
      // Each charset option overwrites the one before: -U -C leaves Cp437.
      read.charset = CharsetRule::Utf8;
    } else if (Is(argument, "-C", "-c")) {
      read.charset = CharsetRule::Cp437;
    } else if (argument == "--help") {
      read.help = true;
    } else if (argument == "--version") {
      read.version = true;
    } else if (Is(argument, "-D", "-d")) {
      if (i + 1 == arguments.size()) {
        read.problems.push_back("-D names no drop file; ignored");
      } else {
        // Steps past the file name so that it is not read as an option: -D MY.SYS -U gives MY.SYS,
        // then Utf8.
        read.dropFile = arguments[++i];
      }
    } else {
      // Shown as a path is, so that no control byte of it reaches the sysop's terminal.
      read.problems.push_back("unknown argument \"" + PathText(argument) + "\"; ignored");
    }
  }
  return read;
}

}  // namespace kestrine::core
