#pragma once
// What the BBS, or the sysop, says on the door's command line.
#include <optional>
#include <string>
#include <vector>

#include "common/settings.h"

namespace kestrine::core {

struct DoorArguments {
  bool local = false;     // -L: play at the console, without a caller
  bool takeover = false;  // -T: the sysop may take a call without carrier for local play
  // -D FILE: the drop file to read, of any of the kinds the door reads and of any name; a
  // relative name is taken from the door's directory.
  std::optional<std::string> dropFile;
  // -U: the caller's terminal reads UTF-8; -C: code page 437. Either stands above the
  // settings file's Charset; the last given counts.
  std::optional<CharsetRule> charset;
  bool help = false;     // --help
  bool version = false;  // --version
  // One log line each: an argument the door does not know, or -D without its file.
  std::vector<std::string> problems;
};

// The arguments in any order and letter case (-L is read where it has always been: first).
DoorArguments ReadDoorArguments(const std::vector<std::string>& arguments);

// True for exactly "-L" or "-l" as the first argument.
bool LocalModeRequested(const std::vector<std::string>& arguments);
// True when "-T" or "-t" is among the arguments: the sysop may take a call without carrier
// for local play at the local keyboard.
bool TakeoverRequested(const std::vector<std::string>& arguments);

}  // namespace kestrine::core
