// kestrine-term DEVICE | --door DIR | --node DIR [-- ARGS]: a caller's terminal for the door.
#include <cstdio>
#include <string>
#include <vector>

#include "common/program_version.h"
#include "term/caller_terminal.h"

namespace {

// Printed both for a refused command line and at the head of --help.
constexpr char kUsage[] =
    "usage: kestrine-term DEVICE\n"
    "       kestrine-term --door DIR [-- DOOR-ARGUMENTS]\n"
    "       kestrine-term --node DIR [-- DOOR-ARGUMENTS]\n"
    "       kestrine-term --help | --version\n";

// Opens with an empty line because it is printed straight after kUsage.
constexpr char kHelp[] =
    "\n"
    "A caller's terminal for The Kestrine Poker: what the line carries is shown as a BBS\n"
    "terminal shows it (code page 437, ANSI, 80 by 25), the keys typed go out as such a\n"
    "terminal sends them, and a cursor-position request (ESC [ 6 n) is answered with the\n"
    "cursor's place. The keys may come from a pipe.\n"
    "\n"
    "  DEVICE      open a serial device, or a pseudo-terminal's slave, as the line\n"
    "  --door DIR  start the door (the kestrine beside this program) in DIR on a\n"
    "              pseudo-terminal linked as DIR/com1 for the call\n"
    "  --node DIR  start the door in DIR as a BBS that runs doors on a pseudo-terminal\n"
    "              does: the line is its controlling terminal and its standard input and\n"
    "              output, and DIR's own com1 (a link to /dev/tty) is left as it is\n"
    "  -- ARGS     the door's arguments, as -D FILE or -U\n"
    "\n"
    "Ctrl-] ends the terminal: the door's caller hangs up, and the door is waited for while\n"
    "it saves. The exit status is the door's. See kestrine-term(6).\n";

// Gives main its exit code: 1 when the text could not be written, which may show only at the
// flush.
int Print(const std::string& text) { return std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0 ? 1 : 0; }

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const std::optional<kestrine::term::Arguments> arguments =
      kestrine::term::ParseArguments(std::vector<std::string>(argv + 1, argv + argc), error);
  // A command line that makes no sense exits with 2; a line that cannot be opened gives 1, from
  // RunCallerTerminal.
  if (!arguments) {
    std::fprintf(stderr, "kestrine-term: %s\n%sCtrl-] ends the terminal.\n", error.c_str(), kUsage);
    return 2;
  }
  // Both options must be answered before the terminal runs: they leave device empty, which
  // RunCallerTerminal takes as a request to start a door.
  if (arguments->help) return Print(std::string(kUsage) + kHelp);
  if (arguments->version) return Print(kestrine::VersionLine("kestrine-term"));
  // A door's own status is passed on, and a door ended by a signal counts as 128 plus its number:
  // SIGTERM, 15, gives 143. A device's call ends with 0 once the line was opened.
  return kestrine::term::RunCallerTerminal(*arguments);
}
