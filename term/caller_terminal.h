#pragma once
// kestrine-term: the caller's side of a call in a Linux terminal. What the line carries is read
// as a BBS terminal reads it (code page 437, ANSI, 80 by 25, a clear that homes the cursor)
// into the door's own screen model, and drawn by the door's renderer; the keys typed go out
// as a BBS terminal sends them.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kestrine::term {

// The key that ends kestrine-term: Ctrl-], as telnet has it.
inline constexpr uint8_t kQuitKey = 0x1D;

struct Arguments {
  std::string device;                  // a line to open; empty with a door
  std::filesystem::path doorDir;       // with --door or --node: the door's directory
  // --node: the door runs as a BBS that runs doors on a pseudo-terminal starts it, with the
  // line as its controlling terminal and standard input and output, and the directory's own
  // com1 (a link to /dev/tty) names it. --door links a line of its own as com1 instead.
  bool node = false;
  std::vector<std::string> doorArgs;   // after "--"
  bool help = false;                   // --help: the usage, and nothing run
  bool version = false;                // --version
};

// The command line, or no value (and a message in error) when it makes no sense.
std::optional<Arguments> ParseArguments(const std::vector<std::string>& words, std::string& error);

// What the line is sent for a PC key (an extended key is 0 and then its scan code): a key as
// itself, Enter as CR, the arrows as ESC [ A to D; nothing for keys a BBS terminal does not send.
std::string LineBytesForKey(uint8_t key, uint8_t scanCode);

// Runs the terminal on standard input and output until the quit key or the line's end; the
// exit code: the door's, when it started one. Standard input may be a pipe, for a script.
int RunCallerTerminal(const Arguments& arguments);

}  // namespace kestrine::term
