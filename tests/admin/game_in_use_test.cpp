// A real call in progress: the door waits at a key in its main menu, and kestrine-admin must
// neither change nor half-read the files meanwhile. Written against a real call, not a lock
// taken by hand, so that it holds whatever a call comes to hold.
#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <optional>
#include <string>
#include <thread>

#include "admin/exit_status.h"
#include "admin/game_guard.h"
#include "door/players/call_marks.h"
#include "tests/admin/admin_rig.h"
#include "tests/support/door_line.h"
#include "tests/support/piped_run.h"
#include "tests/support/pty_session.h"
#include "tests/support/real_files.h"
#include "tests/support/temp_dir.h"

namespace kestrine::admin {
namespace {

using namespace kestrine::admin::testing;
using namespace kestrine::testing;

TEST(GameInUse, AChangeDuringACallIsRefusedAndTheFilesStayAsTheyWere) {
  BbsDirectory dir;
  dir.SetCaller("Ann", "Lee");
  dir.Write("KESTUSER.DAT", PlayerBytes({{1, "Bob Ray", 300}}));
  dir.Write("KESTCHAL.POK", ChallengeBytes({{1, 1, 5, 22}}));
  DoorLine door(dir.path());
  ASSERT_TRUE(SignOnToMainMenu(door, CallerKind::New));
  const std::string players = dir.Read("KESTUSER.DAT");
  const std::string challenges = dir.Read("KESTCHAL.POK");
  const std::vector<std::string> names = dir.Names();

  // After a real wait in the kernel, and given up at once: the call holds the game throughout.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--wait", "1", "set", "Bob Ray", "bank=1"}, {"--wait", "0", "reset", "--yes"}}) {
    SCOPED_TRACE(args[2]);
    const PipedRun run = RunPiped(KESTRINE_ADMIN_BINARY, {dir.path(), args, std::chrono::seconds(30)});
    EXPECT_EQ(run.exitCode, kGameInUse) << run.output;
    EXPECT_NE(run.output.find("the game is in use"), std::string::npos) << run.output;
  }
  EXPECT_EQ(dir.Read("KESTUSER.DAT"), players);
  EXPECT_EQ(dir.Read("KESTCHAL.POK"), challenges);
  EXPECT_EQ(dir.Names(), names);

  // A read waits only for a save in progress: the caller playing now is listed (a new
  // caller's record is saved at his sign-on).
  const PipedRun list = RunPiped(KESTRINE_ADMIN_BINARY, {dir.path(), {"list"}, std::chrono::seconds(30)});
  EXPECT_EQ(list.exitCode, kDone) << list.output;
  EXPECT_NE(list.output.find("Ann Lee"), std::string::npos) << list.output;

  // Once the call has ended, the same change goes through.
  ASSERT_TRUE(QuitFromMainMenu(door));
  const PipedRun after = RunPiped(KESTRINE_ADMIN_BINARY, {dir.path(), {"set", "Bob Ray", "bank=1"}});
  EXPECT_EQ(after.exitCode, kDone) << after.output;
}

// The guard's wait in the test's own process, the other nodes' moves made at its sleeps: a call
// that tries to start while a change waits for the one in progress must not get in, or the
// change would wait in vain for it too.
class SleepsRunTheWorld : public FixedClock {
 public:
  void Sleep(int ms) override {
    FixedClock::Sleep(ms);
    ++sleeps;
    if (atSleep) atSleep(sleeps);
  }
  int sleeps = 0;
  std::function<void(int)> atSleep;
};

TEST(GameGuard, NoCallStartsWhileAChangeWaitsForTheCallsInProgress) {
  kestrine::testing::TempDir dir;
  dir.Write("KESTUSER.DAT", "");
  FileSystem& files = kestrine::testing::RealFiles();
  FixedClock callClock;
  auto beginCall = [&] { return players::CallMarks::Begin(files, dir.path(), callClock, 0); };
  std::optional<Result<players::CallMarks>> playing(beginCall());
  ASSERT_TRUE(playing->ok());
  std::optional<Result<players::CallMarks>> starting;
  SleepsRunTheWorld clock;
  clock.atSleep = [&](int sleeps) {
    if (sleeps == 1) starting.emplace(beginCall());
    if (sleeps == 3) playing.reset();  // the call in progress ends
  };
  Result<GameGuard> guard = HoldTheGame(files, dir.path(), clock, true);
  ASSERT_TRUE(guard.ok()) << guard.status().Text();
  ASSERT_TRUE(starting.has_value());
  EXPECT_EQ(starting->status().code(), StatusCode::Busy) << "a call started while the change waited";
  EXPECT_EQ(beginCall().status().code(), StatusCode::Busy) << "a call started while the change held the game";
  guard = Status::Failure(StatusCode::Busy, 0, dir.path(), "given up");
  EXPECT_TRUE(beginCall().ok()) << "the game opens again once the change is done";
}

// Two real calls and a real change: Ann plays; Bob's call starts while the change waits for
// hers, and waits in turn; Ann quits; the change is made, and Bob's call goes on after it.
TEST(GameInUse, ACallThatStartsWhileAChangeWaitsComesAfterTheChange) {
  BbsDirectory dir;
  dir.Write("KESTUSER.DAT", PlayerBytes({{1, "Ann Lee", 500}, {2, "Bob Ray", 300}}));
  dir.SetCaller("Ann", "Lee");
  DoorLine ann(dir.path());
  ASSERT_TRUE(SignOnToMainMenu(ann, CallerKind::Known));
  dir.SetCaller("Bob", "Ray");
  DoorLine bob(dir.path());
  std::future<PipedRun> change;
  const auto atTitle = [&](DoorLine&) {
    change = std::async(std::launch::async, [&] {
      return RunPiped(KESTRINE_ADMIN_BINARY, {dir.path(), {"set", "Bob Ray", "bank=1234"}, std::chrono::seconds(30)});
    });
    // The change has closed the game to new calls once a call cannot mark itself.
    FixedClock clock;
    for (int tries = 0;; ++tries) {
      Result<players::CallMarks> probe =
          players::CallMarks::Begin(kestrine::testing::RealFiles(), dir.path(), clock, 0);
      if (probe.status().code() == StatusCode::Busy) break;
      ASSERT_LT(tries, 500) << "the change never closed the game";
      probe = Status::Failure(StatusCode::Busy, 0, dir.path(), "given up");
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  };
  // Bob's call now waits at its player lookup.
  ASSERT_TRUE(PassAnsiNoticeAndTitle(bob, atTitle));
  ASSERT_TRUE(QuitFromMainMenu(ann));
  const PipedRun made = change.get();
  EXPECT_EQ(made.exitCode, kDone) << made.output;

  bob.Send("\r");  // the welcome text
  ASSERT_TRUE(bob.ReadUntil("Checking for any waiting challenges"));
  ASSERT_TRUE(bob.ReadUntil("Press Enter to Continue"));
  bob.Send("\r");
  ASSERT_TRUE(bob.ReadUntil("Enter amount to bet on each hand (1-"));
  // His call read the files as the change left them.
  EXPECT_NE(bob.screen().Dump().find("1,234.00"), std::string::npos) << bob.screen().Dump();
}

// A change that holds the game longer than a starting call waits (here the sysop has yet to
// answer its question): the call is told, as for any time the tools hold the game, and the
// change goes through once answered.
TEST(GameInUse, ACallKeptOutLongerThanItWaitsIsToldTheGameIsInUse) {
  BbsDirectory dir;
  dir.Write("KESTUSER.DAT", PlayerBytes({{1, "Ann Lee", 500}, {2, "Bob Ray", 300}}));
  kestrine::testing::PtySession sysop(KESTRINE_ADMIN_BINARY, {dir.path(), {"delete", "Ann Lee"}});
  ASSERT_TRUE(sysop.WaitFor("[y/N] ")) << sysop.output();
  dir.SetCaller("Bob", "Ray");
  DoorLine bob(dir.path());
  ASSERT_TRUE(PassAnsiNoticeAndTitle(bob));
  ASSERT_TRUE(bob.ReadUntil("The Kestrine Poker is being played on another line right now."));
  EXPECT_EQ(bob.WaitForExit(), 0);
  EXPECT_NE(dir.Read("kestrine.log").find("Bob Ray: the sysop's tools hold the game's files; caller handed back"),
            std::string::npos)
      << dir.Read("kestrine.log");
  sysop.Write("y\r");
  EXPECT_EQ(sysop.WaitForExit(), kDone) << sysop.output();
  EXPECT_EQ(dir.Read("KESTUSER.DAT"), PlayerBytes({{2, "Bob Ray", 300}}));
}

}  // namespace
}  // namespace kestrine::admin
