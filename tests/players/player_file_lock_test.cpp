#include "door/players/player_file_lock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "tests/support/temp_dir.h"
#include "tests/support/virtual_clock.h"

namespace kestrine::players {
namespace {

namespace fs = std::filesystem;

class PlayerFileLockTest : public ::testing::Test {
 protected:
  kestrine::testing::TempDir dir;
  kestrine::testing::VirtualClock clock;
};

TEST_F(PlayerFileLockTest, ASecondCopyWaitsThenGivesUp) {
  dir.Write("kestuser.dat", "");
  std::optional<PlayerFileLock> first = PlayerFileLock::TryAcquire(dir.path(), clock);
  ASSERT_TRUE(first.has_value());

  const int64_t before = clock.MonotonicMs();
  std::optional<PlayerFileLock> second = PlayerFileLock::TryAcquire(dir.path(), clock, 3000);
  EXPECT_FALSE(second.has_value());
  // It slept on the clock between tries for the whole wait, and no longer.
  EXPECT_EQ(clock.MonotonicMs() - before, 3000);
}

TEST_F(PlayerFileLockTest, TheLockIsFreeAgainOnceItsHolderIsGone) {
  dir.Write("kestuser.dat", "");
  {
    std::optional<PlayerFileLock> first = PlayerFileLock::TryAcquire(dir.path(), clock);
    ASSERT_TRUE(first.has_value());
    // A moved lock is still held, and only once.
    std::optional<PlayerFileLock> moved = std::move(first);
    first.reset();
    EXPECT_FALSE(PlayerFileLock::TryAcquire(dir.path(), clock, 0).has_value());
  }
  const int64_t before = clock.MonotonicMs();
  EXPECT_TRUE(PlayerFileLock::TryAcquire(dir.path(), clock, 3000).has_value());
  EXPECT_EQ(clock.MonotonicMs(), before);  // no wait when the lock is free
}

TEST_F(PlayerFileLockTest, ALockFreedDuringTheWaitIsTaken) {
  dir.Write("kestuser.dat", "");
  std::optional<PlayerFileLock> first = PlayerFileLock::TryAcquire(dir.path(), clock);
  ASSERT_TRUE(first.has_value());
  clock.At(clock.MonotonicMs() + 1500, [&] { first.reset(); });
  const int64_t before = clock.MonotonicMs();
  EXPECT_TRUE(PlayerFileLock::TryAcquire(dir.path(), clock, 5000).has_value());
  EXPECT_GE(clock.MonotonicMs() - before, 1500);
  EXPECT_LE(clock.MonotonicMs() - before, 1500 + kLockRetryMs);
}

TEST_F(PlayerFileLockTest, NodesThatLinkOneFileShareOneLock) {
  fs::create_directories(dir / "shared");
  fs::create_directories(dir / "node1");
  fs::create_directories(dir / "node2");
  dir.Write("shared/KESTUSER.DAT", "");
  fs::create_symlink("../shared/KESTUSER.DAT", dir / "node1" / "kestuser.dat");
  fs::create_symlink(dir / "shared" / "KESTUSER.DAT", dir / "node2" / "KestUser.Dat");

  EXPECT_EQ(PlayerFileLock::LockPath(dir / "node1"), fs::canonical(dir / "shared") / kPlayerLockName);
  std::optional<PlayerFileLock> node1 = PlayerFileLock::TryAcquire(dir / "node1", clock);
  ASSERT_TRUE(node1.has_value());
  EXPECT_FALSE(PlayerFileLock::TryAcquire(dir / "node2", clock, 500).has_value());
  // The lock file stays behind for the next call; the player file is untouched.
  node1.reset();
  EXPECT_TRUE(fs::exists(dir / "shared" / kPlayerLockName));
  EXPECT_TRUE(fs::is_symlink(dir / "node1" / "kestuser.dat"));
  EXPECT_TRUE(PlayerFileLock::TryAcquire(dir / "node2", clock, 0).has_value());
}

}  // namespace
}  // namespace kestrine::players
