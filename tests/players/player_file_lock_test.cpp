/*
 * Checks the locks that keep several nodes and the sysop's tools from using one game directory at
 * the same time. Each test stands in for the competing processes by taking the same lock more than
 * once from one process, so a lock must refuse a second taker even there. Waiting happens on a
 * virtual clock, so a test reads the clock before and after a call to measure exactly how long it
 * waited. Locks are held by optionals and given up by destroying them, which makes scopes and
 * reset() calls part of what is tested.
 */
#include "door/players/player_file_lock.h"

#include <cerrno>

#include "door/players/call_marks.h"
#include "door/players/files_lock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "tests/support/temp_dir.h"
#include "tests/support/virtual_clock.h"

namespace kestrine::players {
namespace {

namespace fs = std::filesystem;

// The locks are locals of the test bodies, so they are destroyed before these members and never
// outlive the directory or clock they were given.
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
  // The first lock stays in scope to the end of the test, so no try within the 3000 ms can
  // succeed.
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
    // A moved-from optional still contains an object, so this runs the destructor of the emptied
    // lock. That destructor must not release what now belongs to moved.
    first.reset();
    EXPECT_FALSE(PlayerFileLock::TryAcquire(dir.path(), clock, 0).has_value());
  }
  // The closing brace destroyed moved, and nothing else releases the lock explicitly.
  const int64_t before = clock.MonotonicMs();
  EXPECT_TRUE(PlayerFileLock::TryAcquire(dir.path(), clock, 3000).has_value());
  EXPECT_EQ(clock.MonotonicMs(), before);  // no wait when the lock is free
}

TEST_F(PlayerFileLockTest, ALockFreedDuringTheWaitIsTaken) {
  dir.Write("kestuser.dat", "");
  std::optional<PlayerFileLock> first = PlayerFileLock::TryAcquire(dir.path(), clock);
  ASSERT_TRUE(first.has_value());
  // The callback runs while the second TryAcquire below sleeps on the clock, so one thread can
  // play both the waiter and the holder that leaves.
  clock.At(clock.MonotonicMs() + 1500, [&] { first.reset(); });
  const int64_t before = clock.MonotonicMs();
  EXPECT_TRUE(PlayerFileLock::TryAcquire(dir.path(), clock, 5000).has_value());
  EXPECT_GE(clock.MonotonicMs() - before, 1500);
  // The waiter looks again only at intervals, so it may notice the release up to one retry
  // interval after 1500 ms.
  EXPECT_LE(clock.MonotonicMs() - before, 1500 + kLockRetryMs);
}

TEST_F(PlayerFileLockTest, NodesThatLinkOneFileShareOneLock) {
  fs::create_directories(dir / "shared");
  fs::create_directories(dir / "node1");
  fs::create_directories(dir / "node2");
  dir.Write("shared/KESTUSER.DAT", "");
  // One link is relative and the other absolute, with the name in different cases. A relative
  // target is resolved from the link's own directory, here node1.
  fs::create_symlink("../shared/KESTUSER.DAT", dir / "node1" / "kestuser.dat");
  fs::create_symlink(dir / "shared" / "KESTUSER.DAT", dir / "node2" / "KestUser.Dat");

  // The lock lies beside the real file, not beside the link; otherwise each node would lock a file
  // of its own and both would get in.
  EXPECT_EQ(PlayerFileLock::LockPath(dir / "node1"), fs::canonical(dir / "shared") / kPlayerLockName);
  std::optional<PlayerFileLock> node1 = PlayerFileLock::TryAcquire(dir / "node1", clock);
  ASSERT_TRUE(node1.has_value());
  EXPECT_FALSE(PlayerFileLock::TryAcquire(dir / "node2", clock, 500).has_value());
  // The lock file stays behind for the next call; the player file is untouched.
  node1.reset();
  EXPECT_TRUE(fs::exists(dir / "shared" / kPlayerLockName));
  EXPECT_TRUE(fs::is_symlink(dir / "node1" / "kestuser.dat"));
  // The lock file left on disk does not count as a held lock, so even a take with no wait
  // succeeds.
  EXPECT_TRUE(PlayerFileLock::TryAcquire(dir / "node2", clock, 0).has_value());
}

}  // namespace
}  // namespace kestrine::players

namespace kestrine::players {
namespace {

class FilesLockTest : public PlayerFileLockTest {};

TEST_F(FilesLockTest, NestedHoldsShareOneLockAndTheLastOneOutReleasesIt) {
  dir.Write("kestuser.dat", "");
  FilesLock lock(dir.path(), clock);
  int taken = 0;
  // An empty FileError tells the take that the hook succeeded.
  lock.SetOnTaken([&] {
    ++taken;
    return FileError{};
  });
  {
    std::optional<FilesLock::Hold> outer = lock.Take();
    ASSERT_TRUE(outer.has_value());
    {
      // With no wait allowed, this succeeds only by sharing the outer hold, because a separate
      // lock on the same directory would be refused, as the check for another node shows.
      std::optional<FilesLock::Hold> inner = lock.Take(nullptr, 0);
      ASSERT_TRUE(inner.has_value()) << "a step's pieces take it again inside the step";
    }
    // The inner hold has ended here, but the outer one still keeps the lock.
    EXPECT_TRUE(lock.Held());
    EXPECT_FALSE(PlayerFileLock::TryAcquire(dir.path(), clock, 0).has_value()) << "another node";
  }
  EXPECT_FALSE(lock.Held());
  EXPECT_TRUE(PlayerFileLock::TryAcquire(dir.path(), clock, 0).has_value());
  EXPECT_EQ(taken, 1) << "the hook runs once for each time the lock is newly taken";
}

TEST_F(FilesLockTest, AFailingHookGivesTheLockUpAndTheTakeFails) {
  dir.Write("kestuser.dat", "");
  FilesLock lock(dir.path(), clock);
  // The error is only reported by the hook; no such file is needed. The lock is already taken when
  // the hook runs, so the failing take has to release it again.
  lock.SetOnTaken([&] { return FileError{EIO, dir.path() / "KESTSTEP.JNL"}; });
  FileError error;
  EXPECT_FALSE(lock.Take(&error).has_value());
  EXPECT_EQ(error.number, EIO);
  EXPECT_TRUE(PlayerFileLock::TryAcquire(dir.path(), clock, 0).has_value());
}

TEST_F(FilesLockTest, AStuckPeerIsWaitedForThenTheTakeFailsWithNoError) {
  dir.Write("kestuser.dat", "");
  std::optional<PlayerFileLock> peer = PlayerFileLock::TryAcquire(dir.path(), clock);
  FilesLock lock(dir.path(), clock);
  FileError error;
  const int64_t before = clock.MonotonicMs();
  EXPECT_FALSE(lock.Take(&error).has_value());
  EXPECT_EQ(clock.MonotonicMs() - before, kLockWaitMs);
  // An empty error is how a caller tells a wait that ran out from a real failure such as the EIO
  // above.
  EXPECT_FALSE(error);
}

// Calls mark themselves and their player; the sysop's tools wait for no call to be in progress.
class CallMarksTest : public PlayerFileLockTest {};

TEST_F(CallMarksTest, APlayerMarkedByOneCallIsRefusedToAnotherUntilThatCallIsGone) {
  dir.Write("kestuser.dat", "");
  std::optional<CallMarks> first = CallMarks::Begin(dir.path(), clock, 0);
  std::optional<CallMarks> second = CallMarks::Begin(dir.path(), clock, 0);
  ASSERT_TRUE(first.has_value());
  ASSERT_TRUE(second.has_value()) << "every call plays at once";
  EXPECT_TRUE(first->MarkPlayer(7));
  // Begin admits both calls, but a player number belongs to one call at a time. The refusal leaves
  // the second call able to mark number 8.
  EXPECT_FALSE(second->MarkPlayer(7));
  EXPECT_TRUE(second->MarkPlayer(8));
  first.reset();
  EXPECT_TRUE(second->MarkPlayer(7));
}

TEST_F(CallMarksTest, TheToolsSeeACallInProgressAndNoCallStartsWhileTheyHoldTheGame) {
  dir.Write("kestuser.dat", "");
  std::optional<CallMarks> call = CallMarks::Begin(dir.path(), clock, 0);
  ASSERT_TRUE(call.has_value());
  const int64_t before = clock.MonotonicMs();
  EXPECT_FALSE(GameQuiet::Take(dir.path(), clock, 2000).has_value());
  EXPECT_EQ(clock.MonotonicMs() - before, 2000) << "waited, sleeping on the clock";
  call.reset();
  std::optional<GameQuiet> quiet = GameQuiet::Take(dir.path(), clock, 0);
  ASSERT_TRUE(quiet.has_value());
  // The exclusion works both ways: a call in progress keeps GameQuiet out, and a held GameQuiet
  // keeps new calls out.
  EXPECT_FALSE(CallMarks::Begin(dir.path(), clock, 0).has_value());
  quiet.reset();
  EXPECT_TRUE(CallMarks::Begin(dir.path(), clock, 0).has_value());
}

TEST_F(CallMarksTest, AMarksFileThatCannotBeMadeSaysWhy) {
  dir.Write("kestuser.dat", "");
  // A directory under the marks file's name cannot be opened for writing, even by root, whom
  // permission bits would not stop.
  fs::create_directory(dir / kCallMarksName);
  FileError error;
  EXPECT_FALSE(CallMarks::Begin(dir.path(), clock, 0, &error).has_value());
  EXPECT_EQ(error.number, EISDIR);
}

}  // namespace
}  // namespace kestrine::players
