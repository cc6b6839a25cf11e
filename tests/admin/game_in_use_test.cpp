// A real call in progress: the door waits at a key in its main menu, and kestrine-admin must
// neither change nor half-read the files meanwhile. Written against a real call, not a lock
// taken by hand, so that it holds whatever a call comes to hold.
#include <gtest/gtest.h>

#include <string>

#include "admin/exit_status.h"
#include "tests/admin/admin_rig.h"
#include "tests/support/door_line.h"
#include "tests/support/piped_run.h"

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

  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"set", "Bob Ray", "bank=1"}, {"reset", "--yes"}}) {
    SCOPED_TRACE(args.front());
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

}  // namespace
}  // namespace kestrine::admin
