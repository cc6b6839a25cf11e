/*
 * Turns a waitpid status into the number a shell would give, and reports a crash as a non-fatal
 * failure of the running test, so the caller still gets the code.
 */
#include "tests/support/child_status.h"

#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace kestrine::testing {
namespace {

// Enough for a sanitizer's report with its stacks, not a whole session's screens.
constexpr std::size_t kShownBytes = 16384;

bool IsCrash(int signal) {
  return signal == SIGABRT || signal == SIGSEGV || signal == SIGBUS || signal == SIGILL || signal == SIGFPE;
}

}  // namespace

int ExitCodeOf(int status, std::string_view program, std::string_view errorOutput) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (!WIFSIGNALED(status)) return -1;
  const int signal = WTERMSIG(status);
  if (IsCrash(signal)) {
    // Keeps the tail, since a report written while crashing comes last.
    if (errorOutput.size() > kShownBytes) errorOutput.remove_prefix(errorOutput.size() - kShownBytes);
    ADD_FAILURE() << program << " crashed (" << ::strsignal(signal) << "); the end of its standard error:\n"
                  << errorOutput;
  }
  // SIGKILL, signal 9, gives 137 and adds no failure, so a test can kill the door on purpose.
  return 128 + signal;
}

}  // namespace kestrine::testing
