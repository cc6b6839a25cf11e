// kestrine-admin's command line and its exit statuses, in the process and as the real
// program: run from a script (no terminal) and by a sysop at a terminal who answers its
// question.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "admin/exit_status.h"
#include "common/settings.h"
#include "tests/admin/admin_rig.h"
#include "tests/support/piped_run.h"
#include "tests/support/pty_session.h"

namespace kestrine::admin {
namespace {

using namespace kestrine::admin::testing;
using kestrine::testing::BbsDirectory;

// Checks the exit statuses and messages of the admin tool at two levels. The table of command
// lines and the help test call RunAdmin inside the test process, with string streams collecting
// what it says, so the first error line can be compared exactly. The later tests start the built
// program on a scratch game directory, through a pipe and then through a pseudo-terminal, because
// a delete without --yes is refused in the one and asks its question in the other. Both then
// compare the player file byte for byte.
struct LineCase {
  const char* name;
  std::vector<std::string> args;
  int status;
  // Empty where the wording is left open: the test then asks only that something was said.
  std::string errorLine;  // the first line of the error output
};

void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

// The last row is the one well-formed command line here: it parses and then fails on the
// directory, so it must end without the usage text. The row with -1 also shows that a value
// starting with a dash is taken as the option's value, since the complaint is about its range and
// not about an unknown option.
std::vector<LineCase> LineCases() {
  return {
      {"NoCommand", {}, kUsage, "kestrine-admin: no command given"},
      {"UnknownCommand", {"remove", "Ann"}, kUsage, "kestrine-admin: unknown command \"remove\""},
      {"UnknownOption", {"list", "--colour"}, kUsage, "kestrine-admin: unknown option \"--colour\""},
      {"OptionOfAnotherCommand", {"show", "Ann Lee", "--purge"}, kUsage, "kestrine-admin: show does not take --purge"},
      {"BadSortKey", {"list", "--sort", "age"}, kUsage,
       "kestrine-admin: --sort takes bank, average, name or number, not \"age\""},
      {"CsvAndJson", {"list", "--csv", "--json"}, kUsage, "kestrine-admin: give --csv or --json, not both"},
      {"ShowWithoutAPlayer", {"show"}, kUsage, "kestrine-admin: show needs a player (a name or #number)"},
      {"SetWithoutAValue", {"set", "Ann Lee"}, kUsage, "kestrine-admin: set needs a player and FIELD=VALUE"},
      {"TooManyOperands", {"delete", "Ann", "Bob"}, kUsage, "kestrine-admin: too many operands for delete: \"Bob\""},
      {"DirWithoutAValue", {"list", "-d"}, kUsage, "kestrine-admin: -d needs a value"},
      {"BulletinTopOutOfRange", {"bulletin", "--top", "0"}, kUsage, "kestrine-admin: --top takes a number from 1 to 1999"},
      {"MinHandsBelowZero", {"bulletin", "--min-hands", "-1"}, kUsage,
       "kestrine-admin: --min-hands takes a number from 0 to 65535"},
      {"MinHandsNoNumber", {"bulletin", "--min-hands", "ten"}, kUsage,
       "kestrine-admin: --min-hands takes a number from 0 to 65535"},
      {"MinHandsForAnotherCommand", {"list", "--min-hands", "5"}, kUsage,
       "kestrine-admin: list does not take --min-hands"},
      {"SettingsTakeNoYes", {"settings", "HangUp=settles", "--yes"}, kUsage,
       "kestrine-admin: settings does not take --yes"},
      {"AMissingDirectoryCannotBeRead", {"-d", "/nonexistent/door", "list"}, kCannotRead, ""},
  };
}

class CommandLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLineTest, EndsWithItsStatus) {
  const LineCase& c = GetParam();
  std::ostringstream out, err;
  FixedClock clock;
  AdminIo io{out, err, clock, kestrine::testing::RealFiles(), false, nullptr};
  EXPECT_EQ(RunAdmin(c.args, io), c.status);
  const std::string said = err.str();
  if (c.errorLine.empty()) {
    EXPECT_NE(said, "");
  } else {
    // If the text has no line end, find gives npos and substr takes the whole of it.
    EXPECT_EQ(said.substr(0, said.find('\n')), c.errorLine);
  }
  // A wrong command line is answered with the usage.
  EXPECT_EQ(said.find("usage: kestrine-admin") != std::string::npos, c.status == kUsage) << said;
}

// The row's name becomes the end of the test's name, so it must be unique in the table and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Admin, CommandLineTest, ::testing::ValuesIn(LineCases()),
                         [](const ::testing::TestParamInfo<LineCase>& param) { return param.param.name; });

TEST(CommandLine, HelpDescribesEveryCommandAndTheExitStatuses) {
  std::ostringstream out, err;
  FixedClock clock;
  AdminIo io{out, err, clock, kestrine::testing::RealFiles(), false, nullptr};
  EXPECT_EQ(RunAdmin({"--help"}, io), kDone);
  // This list is kept by hand: a new command is checked here only once its word is added.
  for (const char* word : {"list", "show", "set", "delete", "challenges", "reset", "check", "bulletin", "settings",
                           "Exit status"}) {
    EXPECT_NE(out.str().find(word), std::string::npos) << word;
  }
  // settings' keys come from the table, so a new key is in the help at once.
  for (const SettingKey& key : SettingKeys()) {
    EXPECT_NE(out.str().find(std::string(key.name)), std::string::npos) << key.name;
  }
}

const std::string kTwoPlayers = PlayerBytes({{1, "Ann Lee", 500}, {2, "Bob Ray", 300}});

// A nightly script: no terminal, so a destructive command without --yes does nothing.
TEST(RealProgram, FromAScriptADeleteWithoutYesIsRefused) {
  BbsDirectory dir;
  dir.Write("KESTUSER.DAT", kTwoPlayers);
  // The piped "y" must not pass for an answer: the delete is still refused.
  const kestrine::testing::PipedRun run =
      kestrine::testing::RunPiped(KESTRINE_ADMIN_BINARY, {dir.path(), {"delete", "Bob Ray"}}, "y\n");
  EXPECT_EQ(run.exitCode, kNotConfirmed) << run.output;
  EXPECT_NE(run.output.find("give --yes"), std::string::npos) << run.output;
  EXPECT_EQ(dir.Read("KESTUSER.DAT"), kTwoPlayers);
}

// The typed text ends in \r, which is what the Enter key sends at a terminal.
struct Answer {
  const char* typed;
  int status;
  bool deleted;
};

TEST(RealProgram, AtATerminalTheSysopIsAsked) {
  // Enter alone counts as no, matching the capital N in the prompt.
  for (const Answer& a : {Answer{"y\r", kDone, true}, Answer{"yes\r", kDone, true}, Answer{"n\r", kNotConfirmed, false},
                          Answer{"\r", kNotConfirmed, false}}) {
    SCOPED_TRACE(a.typed);
    BbsDirectory dir;
    dir.Write("KESTUSER.DAT", kTwoPlayers);
    kestrine::testing::PtySession session(KESTRINE_ADMIN_BINARY, {dir.path(), {"delete", "#2"}});
    // Waiting for the prompt keeps the answer from being typed before the question. The command
    // names only #2, so seeing Bob Ray here shows that the number was looked up first.
    ASSERT_TRUE(session.WaitFor("Delete Bob Ray (#2) and the challenges he is in? [y/N] ")) << session.output();
    session.Write(a.typed);
    EXPECT_EQ(session.WaitForExit(), a.status) << session.output();
    EXPECT_EQ(dir.Read("KESTUSER.DAT"), a.deleted ? PlayerBytes({{1, "Ann Lee", 500}}) : kTwoPlayers);
  }
}

}  // namespace
}  // namespace kestrine::admin
