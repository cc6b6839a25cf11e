// --wait: how long kestrine-admin waits for a call that holds the game's files before it says
// the game is in use. Run in the process on the virtual clock, so a wait costs no real time.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "admin/arguments.h"
#include "admin/exit_status.h"
#include "admin/game_guard.h"
#include "door/players/call_marks.h"
#include "door/players/player_file_lock.h"
#include "tests/admin/admin_rig.h"

namespace kestrine::admin {
namespace {

using namespace kestrine::admin::testing;
using kestrine::testing::BbsDirectory;

struct WaitCase {
  const char* name;
  // In a refused case the value must stand second, after --wait, because the test builds the
  // expected message from args[1].
  std::vector<std::string> args;
  std::optional<int> seconds;  // none: refused
};

void PrintTo(const WaitCase& c, std::ostream* out) { *out << c.name; }

// The limits are tried on both sides: 86400 is taken, 86401 is not. A number too long for an int
// must be refused, not wrapped into range. Only digits count, so a sign, a blank or a unit is
// refused, while 05 is simply 5.
std::vector<WaitCase> WaitCases() {
  return {
      {"Zero", {"--wait", "0", "list"}, 0},
      {"OneSecond", {"--wait", "1", "list"}, 1},
      {"AfterTheCommand", {"set", "Ann Lee", "bank=1", "--wait", "7"}, 7},
      {"LeadingZero", {"--wait", "05", "list"}, 5},
      {"ADay", {"--wait", "86400", "list"}, 86400},
      {"MoreThanADay", {"--wait", "86401", "list"}, std::nullopt},
      {"BeyondAnyNumber", {"--wait", "99999999999999999999", "list"}, std::nullopt},
      {"Negative", {"--wait", "-1", "list"}, std::nullopt},
      {"Signed", {"--wait", "+5", "list"}, std::nullopt},
      {"Fraction", {"--wait", "1.5", "list"}, std::nullopt},
      {"WithAUnit", {"--wait", "5s", "list"}, std::nullopt},
      {"Blank", {"--wait", " 5", "list"}, std::nullopt},
      {"Hexadecimal", {"--wait", "$A", "list"}, std::nullopt},
      {"Empty", {"--wait", "", "list"}, std::nullopt},
  };
}

class WaitOptionTest : public ::testing::TestWithParam<WaitCase> {};

// Accepted values are only parsed, since a real wait is tested further down. Refused ones go
// through RunAdmin, because the exit status and the printed usage are made there.
TEST_P(WaitOptionTest, IsTakenAsWholeSecondsOrRefusedWithTheUsage) {
  const WaitCase& c = GetParam();
  if (c.seconds) {
    EXPECT_EQ(ParseArguments(c.args).waitSeconds, c.seconds);
    return;
  }
  std::ostringstream out, err;
  FixedClock clock;
  AdminIo io{out, err, clock, kestrine::testing::RealFiles(), false, nullptr};
  EXPECT_EQ(RunAdmin(c.args, io), kUsage);
  const std::string said = err.str();
  // Only the first line is compared in full; the usage text after it may change freely.
  EXPECT_EQ(said.substr(0, said.find('\n')),
            "kestrine-admin: --wait takes whole seconds from 0 to 86400, not \"" + c.args[1] + "\"");
  EXPECT_NE(said.find("usage: kestrine-admin"), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(Admin, WaitOptionTest, ::testing::ValuesIn(WaitCases()),
                         [](const ::testing::TestParamInfo<WaitCase>& param) { return param.param.name; });

// Here the arguments end after --wait, which differs from an empty value given to it. The parser
// must throw and not read past the end.
TEST(WaitOption, NeedsAValue) {
  EXPECT_THROW(ParseArguments({"list", "--wait"}), UsageError);
}

// No value is kept apart from 0: 0 means one try without waiting, none leaves the built-in wait of
// kGameWaitMs.
TEST(WaitOption, WithoutItTheDoorsOwnWaitStands) {
  EXPECT_EQ(ParseArguments({"list"}).waitSeconds, std::nullopt);
}

// A call holds the game all along: what the test holds (a save's lock for a read, a call in
// progress for a change), and the wait the sysop gives.
struct BusyCase {
  const char* name;
  std::vector<std::string> args;
  bool callInProgress;  // else only a save's lock
  // The sum of the sleeps on the virtual clock, in milliseconds, while the option is in seconds.
  int64_t waitedMs;
};

void PrintTo(const BusyCase& c, std::ostream* out) { *out << c.name; }

class BusyAfterTheWaitTest : public ::testing::TestWithParam<BusyCase> {};

// The test itself plays the other call and never lets go during the run, so the command has to use
// up its whole wait. Afterwards the player file must be as it was, even where the command was a
// reset.
TEST_P(BusyAfterTheWaitTest, SaysTheGameIsInUseOnceTheWaitIsOver) {
  const BusyCase& c = GetParam();
  BbsDirectory dir;
  dir.Write("KESTUSER.DAT", PlayerBytes({{1, "Ann Lee", 500}}));
  const std::string players = dir.Read("KESTUSER.DAT");
  // The holder has a clock of its own, so nothing it does counts towards the run's sleptMs.
  FixedClock heldClock;
  FileSystem& files = kestrine::testing::RealFiles();
  // Both are declared outside the branches because what they hold must last until the command has
  // returned. Inside the if it would be released before the run, and the game would be free.
  std::optional<Result<players::CallMarks>> call;
  std::optional<Result<players::PlayerFileLock>> save;
  if (c.callInProgress) {
    call.emplace(players::CallMarks::Begin(files, dir.path(), heldClock, 0));
    ASSERT_TRUE(call->ok());
  } else {
    save.emplace(players::PlayerFileLock::TryAcquire(files, dir.path(), heldClock, 0));
    ASSERT_TRUE(save->ok());
  }
  const AdminResult run = RunAdminIn(dir, c.args);
  EXPECT_EQ(run.status, kGameInUse) << run.err;
  EXPECT_NE(run.err.find("the game is in use"), std::string::npos) << run.err;
  // The match is exact, so the last sleep may not overshoot: --wait 3 gives 3000, and --wait 0 no
  // sleep at all.
  EXPECT_EQ(run.sleptMs, c.waitedMs);
  EXPECT_EQ(dir.Read("KESTUSER.DAT"), players);
}

// Reads and changes are held up by different things but must keep the same wait. The option is
// also tried both before and after the command.
INSTANTIATE_TEST_SUITE_P(Admin, BusyAfterTheWaitTest,
                         ::testing::Values(BusyCase{"ReadTriesOnce", {"--wait", "0", "list"}, false, 0},
                                           BusyCase{"ReadWaitsTheGivenSeconds", {"--wait", "3", "list"}, false, 3000},
                                           BusyCase{"ReadWaitsFiveSecondsUnlessTold", {"list"}, false, kGameWaitMs},
                                           BusyCase{"ChangeTriesOnce", {"set", "Ann Lee", "bank=1", "--wait", "0"},
                                                    true, 0},
                                           BusyCase{"ChangeWaitsTheGivenSeconds",
                                                    {"--wait", "2", "set", "Ann Lee", "bank=1"}, true, 2000},
                                           BusyCase{"ChangeWaitsFiveSecondsUnlessTold", {"reset", "--yes"}, true,
                                                    kGameWaitMs}),
                         [](const ::testing::TestParamInfo<BusyCase>& param) { return param.param.name; });

}  // namespace
}  // namespace kestrine::admin
