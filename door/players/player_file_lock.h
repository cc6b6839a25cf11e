#pragma once
// The short lock on the shared data files: whoever reads or replaces the player file or the
// challenge file holds it meanwhile, so that no two nodes of a BBS, nor the sysop's tools,
// ever write over each other.
#include <filesystem>
#include <utility>

#include "common/clock.h"
#include "common/file_system.h"

namespace kestrine::players {

// Beside the player file's real location; it is never removed, so every copy of the door
// always locks the same file.
inline constexpr const char* kPlayerLockName = "kestuser.lck";
inline constexpr int kLockWaitMs = 5000;

// An exclusive lock on the lock file beside the player file; held while the object lives.
class PlayerFileLock {
 public:
  // Takes the lock for the player file in dir, waiting up to waitMs for another copy of the
  // door to give it up (FileSystem::WaitLock: in the kernel, woken by the release, or on the
  // clock in tests). Busy when another copy holds it all that time;
  // another failure when the lock file cannot be opened or created (then the file cannot be
  // guarded either).
  static Result<PlayerFileLock> TryAcquire(FileSystem& files, const std::filesystem::path& dir, Clock& clock,
                                           int waitMs = kLockWaitMs);

  // The lock file as it was opened.
  const std::filesystem::path& path() const { return file_.path(); }

  // Where the lock file for the player file in dir lies.
  static std::filesystem::path LockPath(FileSystem& files, const std::filesystem::path& dir);

 private:
  explicit PlayerFileLock(OpenFile file) : file_(std::move(file)) {}
  // Closing the descriptor gives the lock up.
  OpenFile file_;
};

}  // namespace kestrine::players
