// The door: one run is one call, on the caller's line or, with -L, at the local console.
#include <filesystem>
#include <string>
#include <vector>

#include "door/core/start_up.h"
#include "door/terminal/hangup_signals.h"
#include "door/terminal/host_terminal.h"
#include "door/terminal/tty_line_device.h"

int main(int argc, char** argv) {
  using namespace kestrine;
  terminal::InstallHangupSignals();
  terminal::HostPlatform host;
  terminal::TtyLineDevice line;
  host.waiter.SetLineFd([&line] { return line.PollFd(); });
  core::DoorMachine machine{host.clock, host.waiter, host.keyboard, host.display(), line,
                            std::filesystem::current_path()};
  std::vector<std::string> arguments(argv + 1, argv + argc);
  int code = core::RunDoor(machine, arguments);
  host.Restore();
  return code;
}
