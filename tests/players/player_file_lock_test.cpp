/*
 * Checks the locks that keep nodes, calls and the sysop's tools out of each other's way, on real
 * files but with a virtual clock, so waits of seconds pass at once and can be measured exactly.
 * `PlayerFileLock` is the lock between nodes. `FilesLock` lets one call take that lock in nested
 * pieces and runs a hook when it is newly taken. `CallMarks` and `GameQuiet` shut each other out,
 * so tools and calls never run together. All of them are given up when their object is destroyed,
 * so the tests end a hold by resetting an optional or leaving a scope.
 */
#include "door/players/player_file_lock.h"

#include <cerrno>

#include "door/players/call_marks.h"
#include "door/players/files_lock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "tests/support/real_files.h"
#include "tests/support/temp_dir.h"
#include "tests/support/virtual_clock.h"

namespace kestrine::players {
namespace {

namespace fs = std::filesystem;

// The helpers turn a failed take into an empty optional and drop its status, so a test that needs
// the error calls the class under test directly. Both sides of every contest live in this one
// process.
class PlayerFileLockTest : public ::testing::Test {
 protected:
  // The lock, or nothing when it could not be had.
  std::optional<PlayerFileLock> Acquire(const fs::path& where, int waitMs = kLockWaitMs) {
    Result<PlayerFileLock> lock = PlayerFileLock::TryAcquire(files, where, clock, waitMs);
    if (!lock.ok()) return std::nullopt;
    // The lock is moved out of the `Result`, and the emptied object left there is destroyed on
    // return. This works only because a moved-from lock releases nothing.
    return std::move(*lock);
  }
  std::optional<CallMarks> BeginCall(int waitMs) {
    Result<CallMarks> marks = CallMarks::Begin(files, dir.path(), clock, waitMs);
    if (!marks.ok()) return std::nullopt;
    return std::move(*marks);
  }
  std::optional<GameQuiet> HoldQuiet(int waitMs) {
    Result<GameQuiet> quiet = GameQuiet::Take(files, dir.path(), clock, waitMs);
    if (!quiet.ok()) return std::nullopt;
    return std::move(*quiet);
  }
  FileSystem& files = kestrine::testing::RealFiles();
  kestrine::testing::TempDir dir;
  kestrine::testing::VirtualClock clock;
};

TEST_F(PlayerFileLockTest, ASecondCopyWaitsThenGivesUp) {
  dir.Write("kestuser.dat", "");
  std::optional<PlayerFileLock> first = Acquire(dir.path());
  ASSERT_TRUE(first.has_value());

  const int64_t before = clock.MonotonicMs();
  // Both copies are in one process, so the lock has to belong to each acquisition and not to the
  // process; otherwise this one would be granted at once.
  std::optional<PlayerFileLock> second = Acquire(dir.path(), 3000);
  EXPECT_FALSE(second.has_value());
  // It slept on the clock between tries for the whole wait, and no longer.
  EXPECT_EQ(clock.MonotonicMs() - before, 3000);
}

TEST_F(PlayerFileLockTest, TheLockIsFreeAgainOnceItsHolderIsGone) {
  dir.Write("kestuser.dat", "");
  {
    std::optional<PlayerFileLock> first = Acquire(dir.path());
    ASSERT_TRUE(first.has_value());
    // A moved lock is still held, and only once.
    std::optional<PlayerFileLock> moved = std::move(first);
    // A moved-from optional still has a value, so this destroys the emptied lock object. If that
    // object still released the file, the try below would succeed.
    first.reset();
    EXPECT_FALSE(Acquire(dir.path(), 0).has_value());
  }
  const int64_t before = clock.MonotonicMs();
  EXPECT_TRUE(Acquire(dir.path(), 3000).has_value());
  EXPECT_EQ(clock.MonotonicMs(), before);  // no wait when the lock is free
}

TEST_F(PlayerFileLockTest, ALockFreedDuringTheWaitIsTaken) {
  dir.Write("kestuser.dat", "");
  std::optional<PlayerFileLock> first = Acquire(dir.path());
  ASSERT_TRUE(first.has_value());
  // The clock runs this when virtual time reaches 1500 ms, which happens while the `Acquire` below
  // is sleeping, so no second thread is needed.
  clock.At(clock.MonotonicMs() + 1500, [&] { first.reset(); });
  const int64_t before = clock.MonotonicMs();
  EXPECT_TRUE(Acquire(dir.path(), 5000).has_value());
  EXPECT_GE(clock.MonotonicMs() - before, 1500);
  // The release can fall just after a try, so the lock may be had up to one longest sleep late.
  EXPECT_LE(clock.MonotonicMs() - before, 1500 + kLockRetryMostMs);
}

TEST_F(PlayerFileLockTest, NodesThatLinkOneFileShareOneLock) {
  fs::create_directories(dir / "shared");
  fs::create_directories(dir / "node1");
  fs::create_directories(dir / "node2");
  dir.Write("shared/KESTUSER.DAT", "");
  fs::create_symlink("../shared/KESTUSER.DAT", dir / "node1" / "kestuser.dat");
  // The two links differ on purpose: node1's is relative and lower case, node2's absolute and in
  // mixed case. The lock can be shared only if the name is matched without regard to case and the
  // link followed to its target.
  fs::create_symlink(dir / "shared" / "KESTUSER.DAT", dir / "node2" / "KestUser.Dat");

  // The lock file lies beside the real player file. Placed beside each node's link it would give
  // every node a lock of its own.
  EXPECT_EQ(PlayerFileLock::LockPath(files, dir / "node1"), fs::canonical(dir / "shared") / kPlayerLockName);
  std::optional<PlayerFileLock> node1 = Acquire(dir / "node1");
  ASSERT_TRUE(node1.has_value());
  EXPECT_FALSE(Acquire(dir / "node2", 500).has_value());
  // The lock file stays behind for the next call; the player file is untouched.
  node1.reset();
  EXPECT_TRUE(fs::exists(dir / "shared" / kPlayerLockName));
  EXPECT_TRUE(fs::is_symlink(dir / "node1" / "kestuser.dat"));
  EXPECT_TRUE(Acquire(dir / "node2", 0).has_value());
}

}  // namespace
}  // namespace kestrine::players

namespace kestrine::players {
namespace {

// Keeps `Acquire` at hand, so that a plain `PlayerFileLock` can play the other node against a
// `FilesLock`.
class FilesLockTest : public PlayerFileLockTest {};

TEST_F(FilesLockTest, NestedHoldsShareOneLockAndTheLastOneOutReleasesIt) {
  dir.Write("kestuser.dat", "");
  FilesLock lock(files, dir.path(), clock);
  int taken = 0;
  lock.SetOnTaken([&](const FilesLock::Taken&) {
    ++taken;
    return Status();
  });
  {
    Result<FilesLock::Hold> outer = lock.Take();
    ASSERT_TRUE(outer.ok());
    {
      // With a wait of 0, a second real try at the file would be Busy against the outer hold.
      // Success shows that the inner take joins the lock already held.
      Result<FilesLock::Hold> inner = lock.Take(0);
      ASSERT_TRUE(inner.ok()) << "a step's pieces take it again inside the step";
    }
    // The inner hold has just ended; had it released the lock, the outer step would go on
    // unprotected.
    EXPECT_TRUE(lock.Held());
    EXPECT_FALSE(Acquire(dir.path(), 0).has_value()) << "another node";
  }
  EXPECT_FALSE(lock.Held());
  EXPECT_TRUE(Acquire(dir.path(), 0).has_value());
  EXPECT_EQ(taken, 1) << "the hook runs once for each time the lock is newly taken";
}

TEST_F(FilesLockTest, AFailingHookGivesTheLockUpAndTheTakeFails) {
  dir.Write("kestuser.dat", "");
  FilesLock lock(files, dir.path(), clock);
  // The hook runs after the lock is obtained, so its failure has to undo the take as well as
  // report the error.
  lock.SetOnTaken([&](const FilesLock::Taken&) { return Status::FromErrorNumber(EIO, dir.path() / "KESTSTEP.JNL", "read"); });
  Result<FilesLock::Hold> taken = lock.Take();
  ASSERT_FALSE(taken.ok());
  EXPECT_EQ(taken.status().errorNumber(), EIO);
  // A wait of 0 succeeds only if the lock was really given up when the hook failed.
  EXPECT_TRUE(Acquire(dir.path(), 0).has_value());
}

// The hook is told where the lock lies and whether it already succeeded for this lock, so
// that only the first take of a call need look at everything.
TEST_F(FilesLockTest, TheHookIsToldTheLocksPlaceAndWhetherItSucceededBefore) {
  fs::create_directory(dir / "shared");
  dir.Write("shared/KESTUSER.DAT", "");
  fs::create_symlink("shared/KESTUSER.DAT", dir / "kestuser.dat");
  FilesLock lock(files, dir.path(), clock);
  std::vector<bool> before;
  bool fail = true;
  lock.SetOnTaken([&](const FilesLock::Taken& taken) {
    EXPECT_EQ(taken.lockDir, fs::canonical(dir / "shared"));
    before.push_back(taken.hookDoneBefore);
    return fail ? Status::FromErrorNumber(EIO, dir.path() / "KESTSTEP.JNL", "read") : Status();
  });
  EXPECT_FALSE(lock.Take().ok());
  fail = false;
  // Each hold is a temporary that ends with its statement, so every take here is a new one and
  // runs the hook again. The three takes record false for the one that fails, false for the first
  // that succeeds, and true only after that success.
  for (int take = 0; take < 2; ++take) EXPECT_TRUE(lock.Take().ok());
  EXPECT_EQ(before, (std::vector<bool>{false, false, true})) << "a failed hook has not succeeded";
}

TEST_F(FilesLockTest, AStuckPeerIsWaitedForThenTheTakeIsBusy) {
  dir.Write("kestuser.dat", "");
  std::optional<PlayerFileLock> peer = Acquire(dir.path());
  FilesLock lock(files, dir.path(), clock);
  const int64_t before = clock.MonotonicMs();
  // No wait is given, so the default `kLockWaitMs` applies. The peer never lets go, and the clock
  // must move by exactly that much.
  Result<FilesLock::Hold> taken = lock.Take();
  ASSERT_FALSE(taken.ok());
  EXPECT_EQ(clock.MonotonicMs() - before, kLockWaitMs);
  EXPECT_EQ(taken.status().code(), StatusCode::Busy) << "a wait that ran out is a status of its own";
}

// Calls mark themselves and their player; the sysop's tools wait for no call to be in progress.
class CallMarksTest : public PlayerFileLockTest {};

TEST_F(CallMarksTest, APlayerMarkedByOneCallIsRefusedToAnotherUntilThatCallIsGone) {
  dir.Write("kestuser.dat", "");
  std::optional<CallMarks> first = BeginCall(0);
  std::optional<CallMarks> second = BeginCall(0);
  ASSERT_TRUE(first.has_value());
  ASSERT_TRUE(second.has_value()) << "every call plays at once";
  EXPECT_TRUE(first->MarkPlayer(7).ok());
  // The refusal is for the player and not the call: `second` can still mark player 8 on the next
  // line, and gets 7 once `first` is gone.
  EXPECT_EQ(second->MarkPlayer(7).code(), StatusCode::Busy);
  EXPECT_TRUE(second->MarkPlayer(8).ok());
  first.reset();
  EXPECT_TRUE(second->MarkPlayer(7).ok());
}

TEST_F(CallMarksTest, TheToolsSeeACallInProgressAndNoCallStartsWhileTheyHoldTheGame) {
  dir.Write("kestuser.dat", "");
  std::optional<CallMarks> call = BeginCall(0);
  ASSERT_TRUE(call.has_value());
  const int64_t before = clock.MonotonicMs();
  // A single call in progress is enough to keep the tools out, although calls do not keep each
  // other out.
  EXPECT_FALSE(HoldQuiet(2000).has_value());
  EXPECT_EQ(clock.MonotonicMs() - before, 2000) << "waited, sleeping on the clock";
  call.reset();
  std::optional<GameQuiet> quiet = HoldQuiet(0);
  ASSERT_TRUE(quiet.has_value());
  // The exclusion works the other way as well: with no call running the tools got in at once, and
  // now a new call is refused until `quiet` is reset.
  EXPECT_FALSE(BeginCall(0).has_value());
  quiet.reset();
  EXPECT_TRUE(BeginCall(0).has_value());
}

TEST_F(CallMarksTest, AMarksFileThatCannotBeMadeSaysWhy) {
  dir.Write("kestuser.dat", "");
  // A directory under the marks file's name cannot be opened for writing, which gives a certain
  // failure, EISDIR, whatever rights the test runs with. `Begin` must pass that error on and not
  // report a busy lock.
  fs::create_directory(dir / kCallMarksName);
  Result<CallMarks> marks = CallMarks::Begin(files, dir.path(), clock, 0);
  ASSERT_FALSE(marks.ok());
  EXPECT_EQ(marks.status().errorNumber(), EISDIR);
}

}  // namespace
}  // namespace kestrine::players
