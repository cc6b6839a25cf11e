// A program that a test starts and that crashes fails that test, with its last words shown,
// even where the test checks nothing after it. That is how a sanitizer's finding in the door
// or the setup program (an abort, under `make sanitize`) reaches the suite.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/door_line.h"
#include "tests/support/piped_run.h"
#include "tests/support/pty_session.h"
#include "tests/support/temp_dir.h"

namespace kestrine::testing {
namespace {

// A shell that says something on its standard error and then dies as a bad address does.
const std::vector<std::string> kCrashingShell = {"-c", "echo 'the last words' >&2; kill -SEGV $$"};

#ifdef KESTRINE_SANITIZED
// The door is built as the tests are: AddressSanitizer takes the signal and reports it.
constexpr const char* kDoorsLastWords = "ERROR: AddressSanitizer: SEGV";
constexpr const char* kUnnoticedWhy =
    "; a sanitizer ends a program with an abort only when ASAN_OPTIONS and UBSAN_OPTIONS hold abort_on_error=1, "
    "as `make sanitize` sets them";
#else
constexpr const char* kDoorsLastWords = "crashed (Segmentation fault)";
constexpr const char* kUnnoticedWhy = "";
#endif

void DoorOnALine() {
  BbsDirectory bbs;
  DoorLine door(bbs.path());
  door.Signal(SIGSEGV);
  door.WaitForExit();
}

// Standard error to the test's file, or on the line with the rest when the line is stdio.
void ProgramOnALine(bool lineOnStdio) {
  BbsDirectory bbs;
  DoorLine::Options options;
  options.program = "/bin/sh";
  options.args = kCrashingShell;
  options.awaitFirstOutput = false;
  options.lineOnStdio = lineOnStdio;
  DoorLine program(bbs.path(), options);
  program.WaitForExit();
}

void ProgramOnATerminal() {
  TempDir dir;
  PtySession session("/bin/sh", {dir.path(), kCrashingShell});
  session.WaitForExit();
}

void PipedProgram() {
  TempDir dir;
  RunPiped("/bin/sh", {dir.path(), kCrashingShell});
}

struct CrashCase {
  const char* name;
  std::function<void()> crash;
  const char* lastWords;
};
void PrintTo(const CrashCase& c, std::ostream* out) { *out << c.name; }

class CrashedChildTest : public ::testing::TestWithParam<CrashCase> {};

TEST_P(CrashedChildTest, FailsTheTestAndShowsTheProgramsLastWords) {
  ::testing::TestPartResultArray failures;
  {
    ::testing::ScopedFakeTestPartResultReporter intercept(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
    GetParam().crash();
  }
  ASSERT_EQ(failures.size(), 1) << "a crash passed unnoticed" << kUnnoticedWhy;
  const ::testing::TestPartResult& failure = failures.GetTestPartResult(0);
  EXPECT_TRUE(failure.nonfatally_failed()) << "the test goes on to check what the program left";
  const std::string message = failure.message();
  EXPECT_NE(message.find("crashed"), std::string::npos) << message;
  EXPECT_NE(message.find(GetParam().lastWords), std::string::npos) << message;
}

INSTANTIATE_TEST_SUITE_P(Harnesses, CrashedChildTest,
                         ::testing::Values(CrashCase{"DoorOnALine", DoorOnALine, kDoorsLastWords},
                                           CrashCase{"ProgramOnALine", [] { ProgramOnALine(false); }, "the last words"},
                                           CrashCase{"ProgramOnItsLine", [] { ProgramOnALine(true); }, "the last words"},
                                           CrashCase{"ProgramOnATerminal", ProgramOnATerminal, "the last words"},
                                           CrashCase{"PipedProgram", PipedProgram, "the last words"}),
                         [](const ::testing::TestParamInfo<CrashCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace kestrine::testing
