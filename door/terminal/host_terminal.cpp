#include "door/terminal/host_terminal.h"

#include "common/fd_io.h"
#include "door/terminal/hangup_signals.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <algorithm>
#include <iterator>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace kestrine::terminal {
namespace {

constexpr std::string_view kEnterAlternate = "\x1b[?1049h";
constexpr std::string_view kLeave = "\x1b[0m\x1b[?1049l";
constexpr std::string_view kLeaveMainScreen = "\x1b[0m\r\n";

// A fatal signal must put the terminal back before the process dies, and a signal handler
// can reach nothing but what is stored here. Only the one HostTerminal that installed the
// handlers fills it.
struct SignalRestore {
  volatile sig_atomic_t armed = 0;
  int inputFd = -1, outputFd = -1;
  bool raw = false, alternate = false;
  termios saved{};
};
SignalRestore signalRestore;

constexpr int kFatalSignals[] = {SIGTERM, SIGQUIT, SIGINT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction previousActions[std::size(kFatalSignals)];
bool installed[std::size(kFatalSignals)];

void OnFatalSignal(int signalNumber) {
  if (signalRestore.armed) {
    signalRestore.armed = 0;
    if (signalRestore.raw) tcsetattr(signalRestore.inputFd, TCSANOW, &signalRestore.saved);
    if (signalRestore.alternate) {
      [[maybe_unused]] ssize_t ignored = write(signalRestore.outputFd, kLeave.data(), kLeave.size());
    }
  }
  // SA_RESETHAND has put the default action back: the signal now does what it always does.
  raise(signalNumber);
}

// SIGWINCH only leaves a byte in this pipe; the waits poll its read end.
int resizeRead = -1;
int resizeWrite = -1;

void OnResizeSignal(int) {
  const int savedErrno = errno;
  const char mark = 1;
  [[maybe_unused]] ssize_t ignored = write(resizeWrite, &mark, 1);
  errno = savedErrno;
}

// Installs the handler once for the process; the read end, or -1 when no pipe could be made.
int InstallResizeSignal() {
  if (resizeRead >= 0) return resizeRead;
  int fds[2];
  if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) return -1;
  resizeRead = fds[0];
  resizeWrite = fds[1];
  struct sigaction action {};
  action.sa_handler = OnResizeSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &action, nullptr);
  return resizeRead;
}

bool DrainResizes(int fd) {
  bool any = false;
  char drain[64];
  while (fd >= 0 && read(fd, drain, sizeof drain) > 0) any = true;
  return any;
}

// Output that a terminal leaves untaken for this long is given up: it has gone or stopped.
constexpr int kOutputWaitMs = 1000;

}  // namespace

HostTerminal::HostTerminal(const Options& options) : options_(options) {
  inputIsTerminal_ = isatty(options_.inputFd) == 1;
  outputIsTerminal_ = isatty(options_.outputFd) == 1;
  if (inputIsTerminal_ && tcgetattr(options_.inputFd, &saved_) == 0) {
    termios raw = saved_;
    raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    rawApplied_ = tcsetattr(options_.inputFd, TCSANOW, &raw) == 0;
  }
  if (outputIsTerminal_ && options_.alternateScreen) {
    (void)WriteAll(options_.outputFd, kEnterAlternate, kOutputWaitMs);
    alternateApplied_ = true;
  }
  leaveMainScreen_ = outputIsTerminal_ && !alternateApplied_;
  if (options_.restoreOnFatalSignal && (rawApplied_ || alternateApplied_) && !signalRestore.armed) {
    signalRestore.inputFd = options_.inputFd;
    signalRestore.outputFd = options_.outputFd;
    signalRestore.raw = rawApplied_;
    signalRestore.alternate = alternateApplied_;
    signalRestore.saved = saved_;
    signalRestore.armed = 1;
    for (std::size_t i = 0; i < std::size(kFatalSignals); ++i) {
      struct sigaction current{};
      sigaction(kFatalSignals[i], nullptr, &current);
      // A signal someone else already handles is left to them.
      installed[i] = current.sa_handler == SIG_DFL;
      if (!installed[i]) continue;
      struct sigaction action{};
      action.sa_handler = OnFatalSignal;
      sigemptyset(&action.sa_mask);
      action.sa_flags = SA_RESETHAND | SA_NODEFER;
      sigaction(kFatalSignals[i], &action, &previousActions[i]);
    }
    signalsInstalled_ = true;
  }
}

HostTerminal::~HostTerminal() { Restore(); }

void HostTerminal::Restore() {
  if (signalsInstalled_) {
    signalRestore.armed = 0;
    for (std::size_t i = 0; i < std::size(kFatalSignals); ++i) {
      if (installed[i]) sigaction(kFatalSignals[i], &previousActions[i], nullptr);
      installed[i] = false;
    }
    signalsInstalled_ = false;
  }
  if (rawApplied_) {
    tcsetattr(options_.inputFd, TCSANOW, &saved_);
    rawApplied_ = false;
  }
  if (alternateApplied_) {
    (void)WriteAll(options_.outputFd, kLeave, kOutputWaitMs);
    alternateApplied_ = false;
  } else if (leaveMainScreen_) {
    // Drawn on the main screen: leave the prompt on a fresh line in plain colours.
    (void)WriteAll(options_.outputFd, kLeaveMainScreen, kOutputWaitMs);
    leaveMainScreen_ = false;
  }
}

FdDisplay::FdDisplay(int fd, bool watchSize) : fd_(fd) {
  if (watchSize) resizeFd_ = InstallResizeSignal();
}

DisplaySize FdDisplay::Size() {
  winsize size{};
  if (fd_ < 0 || ioctl(fd_, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return {};
  return {size.ws_col, size.ws_row};
}

void FdDisplay::NoteResize() {
  if (DrainResizes(resizeFd_)) resized_ = true;
}

bool FdDisplay::TakeResized() {
  NoteResize();
  return std::exchange(resized_, false);
}

void FdDisplay::Write(std::string_view bytes) {
  if (fd_ < 0) return;
  if (!WriteAll(fd_, bytes, kOutputWaitMs).ok()) fd_ = -1;
}

HostKeyboard::HostKeyboard(int fd, bool isTerminal, Clock& clock)
    : fd_(isTerminal ? fd : -1), ended_(!isTerminal), clock_(clock) {}

void HostKeyboard::Pump() {
  if (!ended_) {
    pollfd pfd{fd_, POLLIN, 0};
    if (poll(&pfd, 1, 0) > 0) {
      uint8_t buffer[256];
      const ssize_t n = read(fd_, buffer, sizeof buffer);
      if (n > 0) {
        decoder_.Feed(std::string_view(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n)),
                      clock_.MonotonicMs());
      } else if (n == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
        ended_ = true;  // the terminal has gone (end of file, EIO)
      }
    }
  }
  decoder_.Expire(clock_.MonotonicMs());
}

bool HostKeyboard::KeyWaiting() {
  if (!decoder_.HasKey()) Pump();
  return decoder_.HasKey();
}

uint8_t HostKeyboard::ReadKey() {
  if (!decoder_.HasKey()) Pump();
  return decoder_.TakeKey();
}

void HostKeyboard::Flush() {
  // Whatever has been typed so far goes too.
  for (int i = 0; i < 64 && !ended_; ++i) {
    pollfd pfd{fd_, POLLIN, 0};
    if (poll(&pfd, 1, 0) <= 0) break;
    Pump();
  }
  decoder_.Clear();
}

void PollWaiter::Wait(unsigned what, int timeoutMs) {
  int timeout = std::max(timeoutMs, 0);
  pollfd fds[4];
  nfds_t count = 0;
  if ((what & kWaitKeyboard) != 0 && keyboard_ != nullptr) {
    // Also settles an Escape whose time is up, so a passed deadline cannot keep waking us.
    if (keyboard_->KeyWaiting()) return;
    if (const std::optional<int64_t> deadline = keyboard_->EscapeDeadline()) {
      timeout = static_cast<int>(std::clamp<int64_t>(*deadline - clock_.MonotonicMs(), 0, timeout));
    }
    if (keyboard_->PollFd() >= 0) fds[count++] = pollfd{keyboard_->PollFd(), POLLIN, 0};
  }
  if ((what & (kWaitLineInput | kWaitLineOutput)) != 0 && lineFd_) {
    const int fd = lineFd_();
    if (fd >= 0) {
      short events = 0;
      if ((what & kWaitLineInput) != 0) events |= POLLIN;
      if ((what & kWaitLineOutput) != 0) events |= POLLOUT;
      fds[count++] = pollfd{fd, events, 0};
    }
  }
  // A hang-up signal wakes every wait on the line at once, and a wait that asks for it.
  if ((what & (kWaitLineInput | kWaitHangup)) != 0 && HangupWakeFd() >= 0) {
    fds[count++] = pollfd{HangupWakeFd(), POLLIN, 0};
  }
  // A resize is drawn whatever the wait is for: the sysop sees the new size at once.
  const int resizeFd = display_ != nullptr ? display_->ResizeFd() : -1;
  if (resizeFd >= 0) fds[count++] = pollfd{resizeFd, POLLIN, 0};
  // An interruption is an early wake, which callers allow for.
  const int ready = poll(count > 0 ? fds : nullptr, count, timeout);
  if (ready > 0 && resizeFd >= 0 && (fds[count - 1].revents & POLLIN) != 0) {
    display_->NoteResize();
    display_->Redraw();
  }
}

HostPlatform::HostPlatform(const HostTerminal::Options& options)
    : terminal(options),
      keyboard(terminal.inputFd(), terminal.inputIsTerminal(), clock),
      screen(terminal.outputFd(), terminal.outputIsTerminal()),
      waiter(clock, &keyboard, terminal.outputIsTerminal() ? &screen : nullptr) {}

}  // namespace kestrine::terminal
