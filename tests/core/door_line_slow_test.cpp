// The real door where it waits its own seconds in real time: the lock between nodes that a
// second door waits for before giving up, and the fatal screen that stands 5 seconds. They
// have a program of their own, labelled slow, so that `ctest -LE slow` can leave them out.
#include <chrono>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "door/players/player_file_lock.h"
#include "door/terminal/host_terminal.h"
#include "tests/support/door_line.h"

namespace kestrine::testing {
namespace {

using namespace std::chrono_literals;

constexpr std::size_t kRecordSize = 78;

TEST(DoorOnALine, ASecondNodeIsToldTheGameIsInUseAndTheFirstStillSaves) {
  BbsDirectory bbs;
  DoorLine first(bbs.path());
  ASSERT_TRUE(SignOnToMainMenu(first, CallerKind::New));

  // The second line's door starts in the same directory once the first has its line.
  bbs.SetCaller("JOHN", "SMITH");
  DoorLine second(bbs.path());
  ASSERT_TRUE(PassAnsiNoticeAndTitle(second));
  EXPECT_TRUE(second.ReadUntil("being played on another line"));
  EXPECT_TRUE(second.ReadUntil(" Returning you to " + bbs.BbsName()));
  EXPECT_EQ(second.WaitForExit(10s), 0);
  EXPECT_EQ(bbs.Read("KESTUSER.DAT"), "") << "the second door touched the player file";
  EXPECT_EQ(bbs.Names(), BbsDirectory::kNamesAfterACall);

  ASSERT_TRUE(QuitFromMainMenu(first));
  const std::string saved = bbs.Read("KESTUSER.DAT");
  ASSERT_EQ(saved.size(), kRecordSize);
  EXPECT_EQ(saved.substr(2, 13), std::string("\x24Local Player", 13));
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
  EXPECT_TRUE(players::PlayerFileLock::TryAcquire(bbs.path(), clock, 0).has_value());
  EXPECT_TRUE(std::filesystem::is_fifo(bbs.path() / "KESTUSER.DAT"));
}

}  // namespace
}  // namespace kestrine::testing
