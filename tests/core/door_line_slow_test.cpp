// The real door where it waits its own seconds in real time: the lock between nodes that a
// door waits for before giving up, and the fatal screen that stands 5 seconds. They
// have a program of their own, labelled slow, so that `ctest -LE slow` can leave them out.
#include <chrono>
#include <optional>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "door/players/player_file_lock.h"
#include "door/terminal/host_terminal.h"
#include "tests/support/held_lock.h"
#include "tests/support/door_line.h"

namespace kestrine::testing {
namespace {

using namespace std::chrono_literals;

TEST(DoorOnALine, ALockHeldByAStuckPeerIsWaitedForThenTheCallerIsToldTheGameIsInUse) {
  BbsDirectory bbs;
  const std::string players = bbs.Read("KESTUSER.DAT");
  terminal::SystemClock clock;
  // A node stopped in the middle of a save: its lock outlasts the wait.
  std::optional<players::PlayerFileLock> stuck = TakeLock(bbs.path(), clock, 0);
  ASSERT_TRUE(stuck.has_value());
  DoorLine door(bbs.path());
  ASSERT_TRUE(PassAnsiNoticeAndTitle(door));
  EXPECT_TRUE(door.ReadUntil("being played on another line", 10s));
  EXPECT_TRUE(door.ReadUntil(" Returning you to " + bbs.BbsName()));
  EXPECT_EQ(door.WaitForExit(10s), 0);
  EXPECT_EQ(bbs.Read("KESTUSER.DAT"), players) << "the door touched the player file";
  EXPECT_NE(bbs.Read("kestrine.log").find("lock not obtained"), std::string::npos);
}

TEST(DoorOnALine, AFifoInThePlayerFilesPlaceEndsTheDoorAndFreesTheLock) {
  // Opening a FIFO to read it blocks until someone writes; the door held the lock meanwhile.
  BbsDirectory bbs;
  std::filesystem::remove(bbs.path() / "KESTUSER.DAT");
  ASSERT_EQ(::mkfifo((bbs.path() / "KESTUSER.DAT").c_str(), 0644), 0);
  DoorLine door(bbs.path());
  ASSERT_TRUE(PassAnsiNoticeAndTitle(door));
  EXPECT_EQ(door.WaitForExit(8s), 0) << "the fatal screen stands 5 seconds, then the door ends";
  terminal::SystemClock clock;
  EXPECT_TRUE(TakeLock(bbs.path(), clock, 0).has_value());
  EXPECT_TRUE(std::filesystem::is_fifo(bbs.path() / "KESTUSER.DAT"));
}

}  // namespace
}  // namespace kestrine::testing
