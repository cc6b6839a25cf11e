// Every program answers --help and --version on standard output and ends at once: nothing in
// the directory it was started in is opened, written or made, the door's line and log
// included.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/program_version.h"
#include "tests/support/door_line.h"
#include "tests/support/piped_run.h"

namespace kestrine::testing {
namespace {

struct OptionCase {
  const char* name;
  const char* program;
  const char* option;
  std::string firstLine;
};

// The release the build's project() line gives, as the program names it.
std::string Version(const char* program) { return std::string(program) + " " + std::string(ReleaseNumber()); }

class ProgramOptionTest : public ::testing::TestWithParam<OptionCase> {};

TEST_P(ProgramOptionTest, AnswersOnStandardOutputAndStartsNothing) {
  const OptionCase& c = GetParam();
  // A node ready for a call, its line linked as under a BBS: a door that went on would use it.
  BbsDirectory node;
  std::filesystem::create_symlink("/dev/tty", node.path() / "com1");
  const std::vector<std::string> before = node.Names();
  const std::string config = node.Read("KESTRINE.DAT");
  PipedOptions run;
  run.workDir = node.path();
  run.args = {c.option};
  const PipedRun answered = RunPiped(c.program, run);
  EXPECT_EQ(answered.exitCode, 0) << answered.output;
  EXPECT_EQ(answered.output.substr(0, answered.output.find('\n')), c.firstLine) << answered.output;
  if (std::string(c.option) == "--version") {
    EXPECT_EQ(answered.output, c.firstLine + "\n") << "one line";
  }
  EXPECT_EQ(node.Names(), before) << "no log, no lock, no configuration";
  EXPECT_EQ(node.Read("KESTRINE.DAT"), config);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, ProgramOptionTest,
    ::testing::Values(
        OptionCase{"DoorHelp", KESTRINE_DOOR_BINARY, "--help", "usage: kestrine [-L] [-T] [-D FILE] [-U | -C]"},
        OptionCase{"DoorVersion", KESTRINE_DOOR_BINARY, "--version", Version("kestrine")},
        OptionCase{"SetupHelp", KESTRINE_SETUP_BINARY, "--help", "usage: kestrine-setup"},
        OptionCase{"SetupVersion", KESTRINE_SETUP_BINARY, "--version", Version("kestrine-setup")},
        OptionCase{"AdminHelp", KESTRINE_ADMIN_BINARY, "--help",
                   "usage: kestrine-admin [-d DIR] [--wait SECONDS] COMMAND [OPTIONS]"},
        OptionCase{"AdminVersion", KESTRINE_ADMIN_BINARY, "--version", Version("kestrine-admin")},
        OptionCase{"TermHelp", KESTRINE_TERM_BINARY, "--help", "usage: kestrine-term DEVICE"},
        OptionCase{"TermVersion", KESTRINE_TERM_BINARY, "--version", Version("kestrine-term")}),
    [](const ::testing::TestParamInfo<OptionCase>& param) { return param.param.name; });

// The door's help names every option it reads, so a new one cannot be left out unseen.
TEST(DoorHelp, NamesEveryOption) {
  const PipedRun help = RunPiped(KESTRINE_DOOR_BINARY, {.args = {"--help"}});
  for (const char* option : {"-L ", "-T ", "-D FILE", "-U ", "-C ", "--help", "--version"}) {
    EXPECT_NE(help.output.find(option), std::string::npos) << option;
  }
}

}  // namespace
}  // namespace kestrine::testing
