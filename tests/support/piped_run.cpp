/*
 * Runs a program to its end with scripted input, collecting its standard output and error as one
 * text. One loop feeds the input and drains the output together, since doing one after the other
 * could leave both processes blocked on full pipes. A single deadline covers the exchange and the
 * wait for the exit that follows.
 */
#include "tests/support/piped_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "tests/support/child_status.h"
#include "tests/support/exec_arguments.h"

namespace kestrine::testing {

PipedRun RunPiped(const std::filesystem::path& program, const PipedOptions& options, std::string_view input) {
  int in[2], out[2];
  // Close-on-exec keeps the child from holding the write end of its own input, which would hide
  // the end of that input from it. The copies dup2 makes stay open across exec.
  if (::pipe2(in, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
  if (::pipe2(out, O_CLOEXEC) != 0) {
    ::close(in[0]);
    ::close(in[1]);
    throw std::runtime_error("cannot make a pipe");
  }
  // Everything the child needs is made before the fork.
  ExecArguments arguments(program.string(), options.args);
  const std::string workDir = options.workDir.string();
  const pid_t child = ::fork();
  if (child < 0) {
    for (int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
    throw std::runtime_error("cannot fork");
  }
  if (child == 0) {
    // Ignored here after the first run, and an ignored signal stays ignored across exec.
    ::signal(SIGPIPE, SIG_DFL);
    if (::chdir(workDir.c_str()) != 0) ::_exit(126);
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::dup2(out[1], 2);
    ::execv(arguments.program(), arguments.argv());
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  ::signal(SIGPIPE, SIG_IGN);  // a program that stops reading early must not end the test
  ::fcntl(in[1], F_SETFL, O_NONBLOCK);

  PipedRun run;
  const auto deadline = std::chrono::steady_clock::now() + options.timeout;
  int toChild = in[1];
  // With no input the pipe is closed at once, so the program reads end of file instead of waiting.
  if (input.empty()) {
    ::close(toChild);
    toChild = -1;
  }
  bool outputOpen = true;
  while (outputOpen && std::chrono::steady_clock::now() < deadline) {
    pollfd fds[2] = {{out[0], POLLIN, 0}, {toChild, POLLOUT, 0}};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // Once the input is closed only the first entry is polled. An interrupted poll leaves revents
    // at zero, so the loop simply tries again.
    if (::poll(fds, toChild >= 0 ? 2 : 1, static_cast<int>(std::max<int64_t>(left.count(), 0))) < 0 && errno != EINTR) break;
    if (toChild >= 0 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
      const ssize_t put = ::write(toChild, input.data(), input.size());
      if (put > 0) input.remove_prefix(static_cast<std::size_t>(put));
      // A full pipe or an interrupt keeps the rest for the next round. Any other error, such as a
      // closed reader, drops it, and the pipe is closed below.
      if (put < 0 && errno != EAGAIN && errno != EINTR) input = {};
      if (input.empty()) {
        ::close(toChild);
        toChild = -1;
      }
    }
    if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
      char buffer[4096];
      const ssize_t got = ::read(out[0], buffer, sizeof buffer);
      if (got > 0) {
        run.output.append(buffer, static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        outputOpen = false;
      }
    }
  }
  if (toChild >= 0) ::close(toChild);
  ::close(out[0]);

  int status = 0;
  for (;;) {
    // A program can close its output before it ends, so the wait polls to keep to the deadline.
    // The status is checked first, so one that has already ended keeps its exit code even when
    // time is up.
    const pid_t done = ::waitpid(child, &status, WNOHANG);
    if (done == child) break;
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      // The killed child has been reaped, and the output read so far is returned with exitCode
      // left unset by this function.
      return run;
    }
    ::usleep(10'000);
  }
  run.exitCode = ExitCodeOf(status, program.string(), run.output);
  return run;
}

}  // namespace kestrine::testing
