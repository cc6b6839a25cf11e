#pragma once
// One call at a time across the lines of a BBS: the player file is read whole at the start of
// a call and written whole at its end, so two doors running at once would overwrite each
// other's players. The door holds this lock from the player lookup to the end of the call.
#include <filesystem>
#include <optional>
#include <utility>

#include "common/file_error.h"
#include "common/clock.h"
#include "common/unique_fd.h"

namespace kestrine::players {

// Beside the player file's real location; it is never removed, so every copy of the door
// always locks the same file.
inline constexpr const char* kPlayerLockName = "kestuser.lck";
inline constexpr int kLockWaitMs = 5000;
inline constexpr int kLockRetryMs = 100;

// An exclusive lock on the lock file beside the player file; held while the object lives.
class PlayerFileLock {
 public:
  // Takes the lock for the player file in dir, trying again every kLockRetryMs (sleeping on
  // the clock) for up to waitMs. No value when another copy of the door holds it all that
  // time, or when the lock file cannot be opened or created (then the file cannot be guarded
  // either, and error, when given, says why; it stays clear when the lock is only held).
  static std::optional<PlayerFileLock> TryAcquire(const std::filesystem::path& dir, Clock& clock,
                                                  int waitMs = kLockWaitMs, FileError* error = nullptr);

  // Where the lock file for the player file in dir lies.
  static std::filesystem::path LockPath(const std::filesystem::path& dir);

 private:
  explicit PlayerFileLock(UniqueFd fd) : fd_(std::move(fd)) {}
  // Closing the descriptor gives the lock up.
  UniqueFd fd_;
};

}  // namespace kestrine::players
