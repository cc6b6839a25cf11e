#include "door/terminal/hangup_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <initializer_list>

namespace kestrine::terminal {
namespace {

volatile std::sig_atomic_t hangupFlag = 0;
// Written only by InstallHangupSignals, before any handler can run.
int wakeRead = -1;
int wakeWrite = -1;

void OnHangupSignal(int signalNumber) {
  if (hangupFlag == 0) hangupFlag = signalNumber;
  RaiseHangup();
}

void MakeWakePipe() {
  int fds[2];
  if (pipe(fds) != 0) return;
  for (int fd : fds) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  wakeRead = fds[0];
  wakeWrite = fds[1];
}

}  // namespace

void InstallHangupSignals() {
  if (wakeRead < 0) MakeWakePipe();
  struct sigaction action {};
  action.sa_handler = OnHangupSignal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a wait under way is cut short by the signal as well as by the pipe.
  action.sa_flags = 0;
  for (int signalNumber : {SIGHUP, SIGTERM, SIGINT, SIGQUIT}) sigaction(signalNumber, &action, nullptr);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
  sigaction(SIGTSTP, &ignore, nullptr);
}

bool HangupSignalled() { return hangupFlag != 0; }

int HangupSignalNumber() { return hangupFlag == -1 ? 0 : static_cast<int>(hangupFlag); }

int HangupWakeFd() { return wakeRead; }

// Async-signal-safe: a flag store and one write to a non-blocking pipe.
void RaiseHangup() {
  int savedErrno = errno;
  if (hangupFlag == 0) hangupFlag = -1;  // learnt another way: no signal to name
  if (wakeWrite >= 0) {
    const char mark = 1;
    [[maybe_unused]] ssize_t ignored = write(wakeWrite, &mark, 1);
  }
  errno = savedErrno;
}

void ResetHangup() {
  hangupFlag = 0;
  if (wakeRead < 0) return;
  char drain[64];
  while (read(wakeRead, drain, sizeof drain) > 0) {
  }
}

}  // namespace kestrine::terminal
