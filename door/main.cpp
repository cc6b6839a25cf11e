// The door: one run is one call, on the caller's line or, with -L, at the local console.
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "common/door_config.h"
#include "common/system_file_system.h"
#include "common/system_log.h"
#include "door/core/start_up.h"
#include "door/terminal/caller_line.h"
#include "door/terminal/hangup_signals.h"
#include "door/terminal/host_terminal.h"
#include "door/terminal/null_line_device.h"
#include "door/terminal/tty_line_device.h"

int main(int argc, char** argv) {
  using namespace kestrine;
  // Before the host terminal: its fatal-signal handlers leave SIGTERM to these.
  terminal::InstallHangupSignals();
  std::vector<std::string> arguments(argv + 1, argv + argc);
  const std::filesystem::path dataDir = std::filesystem::current_path();
  const bool local = core::LocalModeRequested(arguments);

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
