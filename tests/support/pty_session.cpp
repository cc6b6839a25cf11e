/*
 * Runs a program on the slave side of a new pseudo-terminal and drives it from the master side.
 * ReadMore is the way output arrives: it appends to output_, and ReadUntil and WaitUntil search
 * that buffer and move mark_ past what they accepted. WaitForExit and the destructor both collect
 * the child through Reap, after which reaped_ keeps signals from a process id the system may have
 * reused. Once closed_ is set, later reads return at once, though text already buffered can still
 * be matched.
 */
#include "tests/support/pty_session.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include "tests/support/child_status.h"
#include "tests/support/exec_arguments.h"

namespace kestrine::testing {

// A constructor that throws gets no destructor call, so each failure path closes master_ itself. A
// failure after the fork cannot throw here: it shows as exit code 126 (setup) or 127 (exec).
PtySession::PtySession(const std::filesystem::path& program, const Options& options) : program_(program.string()) {
  // With O_CLOEXEC the child's copy of the master vanishes at exec, leaving this side its only
  // holder.
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
    if (master_ >= 0) ::close(master_);
    throw std::runtime_error("cannot open a pseudo-terminal");
  }
  const char* slaveName = ::ptsname(master_);
  if (slaveName == nullptr) {
    ::close(master_);
    throw std::runtime_error("cannot name the pseudo-terminal");
  }
  // ptsname may return static storage that a later call overwrites, hence the copy.
  std::string slavePath = slaveName;
  struct winsize size {};
  size.ws_row = options.rows;
  size.ws_col = options.columns;
  ::ioctl(master_, TIOCSWINSZ, &size);

  // Everything the child needs is made before the fork.
  ExecArguments arguments(program.string(), options.args);
  std::string workDir = options.workDir.string();

  child_ = ::fork();
  if (child_ < 0) {
    ::close(master_);
    throw std::runtime_error("cannot fork");
  }
  if (child_ == 0) {
    // A new session whose controlling terminal is the pseudo-terminal.
    ::setsid();
    // setsid has to come first, since only a session leader can take a controlling terminal.
    int slave = ::open(slavePath.c_str(), O_RDWR);
    if (slave < 0) ::_exit(126);
    ::ioctl(slave, TIOCSCTTY, 0);
    ::dup2(slave, STDIN_FILENO);
    ::dup2(slave, STDOUT_FILENO);
    ::dup2(slave, STDERR_FILENO);
    // If a standard descriptor was free, slave may be one of those three, and closing it would cut
    // off that stream.
    if (slave > STDERR_FILENO) ::close(slave);
    ::signal(SIGPIPE, SIG_DFL);
    if (::chdir(workDir.c_str()) != 0) ::_exit(126);
    ::execv(arguments.program(), arguments.argv());
    ::_exit(127);
  }
}

PtySession::~PtySession() {
  if (!reaped_ && child_ > 0) {
    ::kill(child_, SIGKILL);
    Reap();
  }
  if (master_ >= 0) ::close(master_);
}

void PtySession::Signal(int signal) const {
  if (!reaped_ && child_ > 0) ::kill(child_, signal);
}

void PtySession::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    // A write may take only part of the bytes; the loop sends the rest.
    ssize_t written = ::write(master_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) throw std::runtime_error("cannot type at the pseudo-terminal");
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

bool PtySession::ReadMore(std::chrono::steady_clock::time_point deadline) {
  if (closed_) return false;
  for (;;) {
    // The cast cuts towards zero, so a deadline missed by under 1 ms still gives 0 and one poll
    // for output already waiting.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() < 0) return false;
    struct pollfd watch {master_, POLLIN, 0};
    int ready = ::poll(&watch, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) return false;
    char buffer[4096];
    ssize_t got = ::read(master_, buffer, sizeof buffer);
    if (got > 0) {
      output_.append(buffer, static_cast<std::size_t>(got));
      return true;
    }
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    // EIO (or end of file): every descriptor of the program's side is closed.
    closed_ = true;
    return false;
  }
}

std::optional<std::string> PtySession::ReadUntil(std::string_view pattern, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Each pass searches from mark_ again, so a pattern split over two reads is still found.
    std::size_t found = output_.find(pattern, mark_);
    if (found != std::string::npos) {
      std::size_t end = found + pattern.size();
      std::string stretch = output_.substr(mark_, end - mark_);
      mark_ = end;
      return stretch;
    }
    if (!ReadMore(deadline)) return std::nullopt;
  }
}

bool PtySession::WaitUntil(const std::function<bool(const std::string& output)>& done,
                           std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (done(output_)) {
      // The mark goes to the end of all output, so a later ReadUntil sees only what comes after
      // it.
      mark_ = output_.size();
      return true;
    }
    if (!ReadMore(deadline)) return false;
  }
}

std::optional<int> PtySession::WaitForExit(std::chrono::milliseconds timeout) {
  if (reaped_) return exitCode_;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (ReadMore(deadline)) {
  }
  // ReadMore returns false for both a closed terminal and a timeout; closed_ tells them apart.
  if (!closed_) {
    ::kill(child_, SIGKILL);
    Reap();
    exitCode_.reset();  // killed here, so it has no exit code of its own
    return std::nullopt;
  }
  // The program has closed its terminal, which it does by ending.
  Reap();
  return exitCode_;
}

void PtySession::Reap() {
  int status = 0;
  pid_t done;
  do {
    done = ::waitpid(child_, &status, 0);
  } while (done < 0 && errno == EINTR);
  reaped_ = true;
  // When waitpid fails, exitCode_ stays empty.
  if (done != child_) return;
  // What it wrote last, a crash report among it, may still wait on the terminal; its end
  // comes at once, as nothing else holds the terminal.
  const auto drained = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (ReadMore(drained)) {
  }
  exitCode_ = ExitCodeOf(status, program_, output_);
}

}  // namespace kestrine::testing
