// The door: one run is one call, on the caller's line or, with -L, at the local console.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "common/door_config.h"
#include "common/program_version.h"
#include "common/system_file_system.h"
#include "common/system_log.h"
#include "door/core/door_arguments.h"
#include "door/core/start_up.h"
#include "door/terminal/caller_line.h"
#include "door/terminal/hangup_signals.h"
#include "door/terminal/host_terminal.h"
#include "door/terminal/null_line_device.h"
#include "door/terminal/tty_line_device.h"

namespace {

constexpr char kHelp[] =
    "usage: kestrine [-L] [-T] [-D FILE] [-U | -C]\n"
    "       kestrine --help | --version\n"
    "\n"
    "The Kestrine Poker, a door: the BBS starts it in the door's directory while a caller is\n"
    "on line, and one run is one call. The directory holds KESTRINE.DAT (kestrine-setup\n"
    "writes it) and may hold the settings file KESTRINE.INI.\n"
    "\n"
    "  -L         play at the local console, without a caller (the first argument only)\n"
    "  -T         let the sysop take over a call whose line will not open or has no carrier\n"
    "  -D FILE    read the caller from FILE, a DORINFO1.DEF, DOOR32.SYS or DOOR.SYS of any\n"
    "             name (relative to the door's directory); without it, the configured\n"
    "             directory's DORINFO1.DEF, else DOOR32.SYS, else DOOR.SYS\n"
    "  -U         the caller's terminal reads UTF-8 (above the settings file's Charset)\n"
    "  -C         the caller's terminal reads code page 437 (the same)\n"
    "  --help     show this and end\n"
    "  --version  show the release and end\n"
    "\n"
    "At the local keyboard: Ctrl-X hangs the caller up, F1 gives a minute, F2 takes one,\n"
    "F3 clears the sysop's line. See kestrine(6) and the guide.\n";

}  // namespace

int main(int argc, char** argv) {
  using namespace kestrine;
  std::vector<std::string> arguments(argv + 1, argv + argc);
  // Answered before anything is opened: asking the door about itself starts no call, and
  // leaves the line, the log and the data files alone.
  const core::DoorArguments asked = core::ReadDoorArguments(arguments);
  if (asked.help || asked.version) {
    const std::string text = asked.help ? std::string(kHelp) : VersionLine("kestrine");
    return std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0 ? 1 : 0;
  }
  // Before the host terminal: its fatal-signal handlers leave SIGTERM to these.
  terminal::InstallHangupSignals();
  const std::filesystem::path dataDir = std::filesystem::current_path();
  const bool local = asked.local;

  // Under Linux BBS software the caller's line is often the door's own standard input and
  // output; then that terminal belongs to the caller and the sysop watches nothing here.
  SystemFileSystem files;
  Result<DoorConfig> config = ReadDoorConfig(files, dataDir);
  const int comNumber = terminal::ComNumberForPortLine(config.ok() ? config->portLine : "");
  bool lineIsStdio = terminal::LineIsTerminalOf(comNumber, 0) || terminal::LineIsTerminalOf(comNumber, 1);
  terminal::HostTerminal::Options options;
  if (lineIsStdio && !local) options.inputFd = options.outputFd = -1;

  terminal::HostPlatform host(options);
  terminal::TtyLineDevice tty;
  terminal::NullLineDevice nobody;
  terminal::LineDevice& line = lineIsStdio && local ? static_cast<terminal::LineDevice&>(nobody) : tty;
  host.waiter.SetLineFd([&line] { return line.PollFd(); });
  // A line the log could not take goes to standard error too, unless that is the caller's
  // terminal or the one the sysop watches the call on.
  const bool standardErrorFree = !terminal::LineIsTerminalOf(comNumber, STDERR_FILENO) &&
                                 !(host.display() != nullptr && isatty(STDERR_FILENO) == 1);
  SystemLog fallbackLog(standardErrorFree);
  core::DoorMachine machine{host.clock, host.waiter, host.keyboard, host.display(), line, files,
                            fallbackLog, dataDir, config};
  int code = core::RunDoor(machine, arguments);
  host.Restore();
  return code;
}
