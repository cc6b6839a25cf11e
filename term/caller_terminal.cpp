#include "term/caller_terminal.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "common/fd_io.h"
#include "common/path_text.h"
#include "common/unique_fd.h"
#include "door/terminal/ansi_screen.h"
#include "door/terminal/host_terminal.h"
#include "door/terminal/key_codes.h"
#include "door/terminal/renderer.h"
#include "door/terminal/screen_model.h"
#include "term/answering_screen.h"

namespace kestrine::term {
namespace {

// A line that takes nothing for this long has stopped; the key is given up.
constexpr int kLineWriteWaitMs = 2000;
// After Ctrl-] the door is given this long to see its caller gone and save.
constexpr int kDoorEndWaitMs = 15000;

// The door beside this program in the build's bin/ (or wherever both are installed).
std::string DoorProgram() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return (error ? std::filesystem::path("kestrine") : self.parent_path() / "kestrine").string();
}

// The caller's line: a device opened, or a pseudo-terminal whose slave a door started here has
// as its COM 1.
struct Line {
  UniqueFd fd;
  UniqueFd slave;    // kept open, so the master never reads the end before the door has opened it
  UniqueFd doorEnd;  // readable (end of file) once the door has ended: it holds the write end
  pid_t door = -1;
  std::filesystem::path link;  // the com1 link made for the door, removed afterwards
  std::string slavePath;
  bool hasSettings = false;
  termios saved{};
};

std::string SystemError(const std::string& what) { return what + ": " + std::strerror(errno); }

// A device's own settings are kept and put back; in between it carries eight clean bits.
bool OpenDevice(Line& line, const std::string& device, std::string& error) {
  line.fd.reset(open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  if (!line.fd) {
    error = SystemError("cannot open " + device);
    return false;
  }
  if (isatty(line.fd.get()) == 1 && tcgetattr(line.fd.get(), &line.saved) == 0) {
    line.hasSettings = true;
    termios raw = line.saved;
    cfmakeraw(&raw);
    raw.c_cflag |= CLOCAL | CREAD;
    tcsetattr(line.fd.get(), TCSANOW, &raw);
  }
  return true;
}

// Only a link that a terminal like this one left (to a pseudo-terminal) is replaced: a sysop's
// link to a real port stays as it is.
bool MayReplaceLink(const std::filesystem::path& link, std::string& error) {
  std::error_code code;
  const auto status = std::filesystem::symlink_status(link, code);
  if (!std::filesystem::exists(status)) return true;
  if (std::filesystem::is_symlink(status)) {
    const std::string target = std::filesystem::read_symlink(link, code).string();
    if (!code && target.rfind("/dev/pts/", 0) == 0) return true;
  }
  error = PathText(link) + " is there already and is no link to a pseudo-terminal; it is left alone";
  return false;
}

// A pseudo-terminal of the door's screen size, its slave open.
bool OpenPseudoTerminal(Line& line, std::string& error) {
  line.fd.reset(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
  if (!line.fd || grantpt(line.fd.get()) != 0 || unlockpt(line.fd.get()) != 0 || ptsname(line.fd.get()) == nullptr) {
    error = SystemError("cannot open a pseudo-terminal");
    return false;
  }
  line.slavePath = ptsname(line.fd.get());
  winsize size{};
  size.ws_row = terminal::ScreenModel::kRows;
  size.ws_col = terminal::ScreenModel::kColumns;
  ioctl(line.fd.get(), TIOCSWINSZ, &size);
  line.slave.reset(open(line.slavePath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (!line.slave) {
    error = SystemError("cannot open " + line.slavePath);
    return false;
  }
  return true;
}

// Made beside the link and renamed over it, so the door never finds the directory without one.
bool LinkLine(Line& line, const std::filesystem::path& link, std::string& error) {
  const std::filesystem::path fresh = link.parent_path() / ".com1.kestrine-term";
  std::error_code code;
  std::filesystem::remove(fresh, code);
  std::filesystem::create_symlink(line.slavePath, fresh, code);
  if (!code) std::filesystem::rename(fresh, link, code);
  if (code) {
    error = "cannot link " + PathText(link) + " to " + line.slavePath + ": " + code.message();
    return false;
  }
  line.link = link;
  return true;
}

bool StartDoor(Line& line, const Arguments& arguments, std::string& error) {
  const std::filesystem::path link = arguments.doorDir / "com1";
  if (!std::filesystem::is_directory(arguments.doorDir)) {
    error = PathText(arguments.doorDir) + " is no directory";
    return false;
  }
  // With --door the line is a link made here, so only one this terminal could have left is
  // replaced. With --node the line is the door's own terminal, which the node's com1 (a link
  // to /dev/tty) already names: nothing in the directory is touched.
  if (!arguments.node && !MayReplaceLink(link, error)) return false;
  if (!OpenPseudoTerminal(line, error)) return false;
  if (!arguments.node && !LinkLine(line, link, error)) return false;

  int endPipe[2];
  if (pipe2(endPipe, O_CLOEXEC) != 0) {
    error = SystemError("cannot make a pipe");
    return false;
  }
  line.doorEnd.reset(endPipe[0]);
  // Everything the child needs is made before the fork.
  const std::string program = DoorProgram();
  const std::string dir = arguments.doorDir.string();
  const bool onTheLine = arguments.node;
  const int slave = line.slave.get();
  std::vector<std::string> words{program};
  words.insert(words.end(), arguments.doorArgs.begin(), arguments.doorArgs.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  line.door = fork();
  if (line.door < 0) {
    close(endPipe[1]);
    error = SystemError("cannot start the door");
    return false;
  }
  if (line.door == 0) {
    // As BBS software starts it: a session of its own. With --door it has no terminal at
    // all; with --node the line is its controlling terminal and its standard input, output
    // and error, as a BBS that runs doors on a pseudo-terminal gives it.
    setsid();
    int stdio = slave;
    if (onTheLine) {
      if (ioctl(slave, TIOCSCTTY, 0) != 0) _exit(126);
    } else {
      stdio = open("/dev/null", O_RDWR);
      if (stdio < 0) _exit(126);
    }
    dup2(stdio, STDIN_FILENO);
    dup2(stdio, STDOUT_FILENO);
    dup2(stdio, STDERR_FILENO);
    fcntl(endPipe[1], F_SETFD, 0);
    for (int number : {SIGPIPE, SIGHUP, SIGTERM, SIGINT, SIGQUIT}) signal(number, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (chdir(dir.c_str()) != 0) _exit(126);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(endPipe[1]);
  return true;
}

// The door's exit status as a shell gives it.
int WaitForDoor(pid_t door) {
  int status = 0;
  while (waitpid(door, &status, 0) < 0) {
    if (errno != EINTR) return 1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void CloseLine(Line& line) {
  if (line.hasSettings) tcsetattr(line.fd.get(), TCSANOW, &line.saved);
  line.fd.reset();
  line.slave.reset();  // with the master gone too: the door's caller has hung up
}

// The person's side: the terminal this program runs in, or a script's pipes. Keys are read
// from standard input whether or not it is a terminal, so that a script can type the call.
struct Host {
  SystemClock clock;
  terminal::HostTerminal terminal;
  terminal::HostKeyboard keyboard{terminal.inputFd(), true, clock};
  terminal::FdDisplay screen{terminal.outputFd(), terminal.outputIsTerminal()};
};

// The screen the line draws, kept on the host terminal.
class CallerView {
 public:
  explicit CallerView(terminal::FdDisplay& display) : display_(display) { Reset(); }
  // Shows bytes from the line; what the line is owed for them (the answers to its requests).
  std::string Feed(std::string_view bytes) {
    interpreter_.Feed(bytes);
    if (interpreter_.TakeBells() > 0) display_.Write(terminal::RenderBell());
    Present();
    return interpreter_.TakeAnswers();
  }
  void Present() {
    if (display_.TakeResized()) Reset();
    const std::string bytes = terminal::Render(view_, model_);
    if (!bytes.empty()) display_.Write(bytes);
  }

 private:
  void Reset() {
    const terminal::DisplaySize size = display_.Size();
    terminal::ResetView(view_, size.columns, size.rows);
  }
  terminal::FdDisplay& display_;
  terminal::ScreenModel model_;
  AnsweringScreen interpreter_{model_};
  terminal::HostView view_;
};

enum class Ending { QuitKey, LineClosed, DoorEnded, TerminalClosed };

// False when the line has closed under bytes for it. With a door, a write that fails is left to
// the door's end to tell.
bool Send(const Line& line, std::string_view bytes) {
  return bytes.empty() || WriteAll(line.fd.get(), bytes, kLineWriteWaitMs).ok() || line.doorEnd;
}

Ending Converse(Line& line, Host& host, CallerView& view) {
  char buffer[4096];
  for (;;) {
    // Keys already decoded go out first.
    while (host.keyboard.KeyWaiting()) {
      const uint8_t key = host.keyboard.ReadKey();
      if (key == kQuitKey) return Ending::QuitKey;
      const uint8_t scanCode = key == 0 ? host.keyboard.ReadKey() : 0;
      if (!Send(line, LineBytesForKey(key, scanCode))) return Ending::LineClosed;
    }
    if (host.keyboard.ended()) return Ending::TerminalClosed;
    pollfd fds[4];
    nfds_t count = 0;
    fds[count++] = pollfd{line.fd.get(), POLLIN, 0};
    fds[count++] = pollfd{host.keyboard.PollFd(), POLLIN, 0};
    const nfds_t resizeAt = count;
    fds[count++] = pollfd{host.screen.ResizeFd(), POLLIN, 0};
    const nfds_t endAt = count;
    fds[count++] = pollfd{line.doorEnd.get(), POLLIN, 0};  // -1 without a door: left out by poll
    int timeout = -1;
    if (const std::optional<int64_t> deadline = host.keyboard.EscapeDeadline()) {
      timeout = static_cast<int>(std::max<int64_t>(*deadline - host.clock.MonotonicMs(), 0));
    }
    if (poll(fds, count, timeout) < 0 && errno != EINTR) return Ending::TerminalClosed;
    if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
      const ssize_t n = read(line.fd.get(), buffer, sizeof buffer);
      if (n > 0) {
        if (!Send(line, view.Feed(std::string_view(buffer, static_cast<std::size_t>(n))))) return Ending::LineClosed;
      } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
        return Ending::LineClosed;
      }
    }
    if ((fds[resizeAt].revents & POLLIN) != 0) view.Present();
    if ((fds[endAt].revents & (POLLIN | POLLHUP)) != 0) {
      // The door's last words are still on the line.
      for (ssize_t n; (n = read(line.fd.get(), buffer, sizeof buffer)) > 0;) {
        (void)view.Feed(std::string_view(buffer, static_cast<std::size_t>(n)));  // nobody is left to answer
      }
      return Ending::DoorEnded;
    }
  }
}

// Waits for the door to go after its caller hung up; false when it is still there.
bool DoorGone(const Line& line, int timeoutMs) {
  pollfd end{line.doorEnd.get(), POLLIN, 0};
  for (;;) {
    const int ready = poll(&end, 1, timeoutMs);
    if (ready < 0 && errno == EINTR) continue;
    return ready > 0;
  }
}

}  // namespace

std::optional<Arguments> ParseArguments(const std::vector<std::string>& words, std::string& error) {
  Arguments arguments;
  if (!words.empty() && (words[0] == "--help" || words[0] == "--version")) {
    (words[0] == "--help" ? arguments.help : arguments.version) = true;
    return arguments;
  }
  if (words.size() >= 2 && (words[0] == "--door" || words[0] == "--node")) {
    arguments.doorDir = words[1];
    arguments.node = words[0] == "--node";
    if (words.size() > 2) {
      if (words[2] != "--") {
        error = "after " + words[0] + " DIR comes nothing or -- and the door's arguments";
        return std::nullopt;
      }
      arguments.doorArgs.assign(words.begin() + 3, words.end());
    }
    return arguments;
  }
  if (words.size() == 1 && !words[0].empty() && words[0][0] != '-') {
    arguments.device = words[0];
    return arguments;
  }
  error = words.empty() ? "no line to open" : "not understood: " + words[0];
  return std::nullopt;
}

std::string LineBytesForKey(uint8_t key, uint8_t scanCode) {
  if (key != 0) return std::string(1, static_cast<char>(key));
  switch (scanCode) {
    case terminal::kScanUp: return "\x1b[A";
    case terminal::kScanDown: return "\x1b[B";
    case terminal::kScanRight: return "\x1b[C";
    case terminal::kScanLeft: return "\x1b[D";
    default: return {};
  }
}

int RunCallerTerminal(const Arguments& arguments) {
  // A door that has gone must not end this program in the middle of a write.
  signal(SIGPIPE, SIG_IGN);
  Line line;
  std::string error;
  const bool opened = arguments.device.empty() ? StartDoor(line, arguments, error)
                                               : OpenDevice(line, arguments.device, error);
  if (!opened) {
    std::fprintf(stderr, "kestrine-term: %s\n", error.c_str());
    return 1;
  }
  Ending ending;
  {
    Host host;
    CallerView view(host.screen);
    ending = Converse(line, host, view);
  }
  CloseLine(line);
  int code = 0;
  std::string said;
  switch (ending) {
    case Ending::QuitKey: said = "ended with Ctrl-]"; break;
    case Ending::LineClosed: said = "the line has closed"; break;
    case Ending::DoorEnded: said = "the door has ended the call"; break;
    case Ending::TerminalClosed: said = "the terminal has closed"; break;
  }
  if (line.door > 0) {
    // Hung up: the door saves and ends; its end is waited for so that its files are whole.
    if (!DoorGone(line, kDoorEndWaitMs)) {
      said += "; the door did not end after the hang-up and is stopped";
      kill(line.door, SIGTERM);
    }
    code = WaitForDoor(line.door);
    said += " (the door's exit code " + std::to_string(code) + ")";
    std::error_code ignored;
    if (std::filesystem::read_symlink(line.link, ignored) == line.slavePath) std::filesystem::remove(line.link, ignored);
  }
  std::printf("kestrine-term: %s\n", said.c_str());
  return code;
}

}  // namespace kestrine::term
