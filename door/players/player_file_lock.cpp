/*
 * Opens the lock file, creating it if needed, then polls for an exclusive lock without blocking
 * until it succeeds, fails outright or waitMs has passed.
 */
#include "door/players/player_file_lock.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "common/dos_names.h"
#include "common/regular_file.h"
#include "door/players/player_file.h"

namespace kestrine::players {

std::filesystem::path PlayerFileLock::LockPath(const std::filesystem::path& dir) {
  return FindDosFile(PlayerFileRealDirectory(dir), kPlayerLockName);
}

std::optional<PlayerFileLock> PlayerFileLock::TryAcquire(const std::filesystem::path& dir, Clock& clock,
                                                         int waitMs, FileError* error) {
  const std::filesystem::path path = LockPath(dir);
  UniqueFd fd;
  if (int number = OpenRegularFile(path, O_RDWR | O_CREAT, fd)) {
    if (error != nullptr) *error = FileError{number, path};
    return std::nullopt;
  }
  const int64_t start = clock.MonotonicMs();
  for (;;) {
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) return PlayerFileLock(std::move(fd));
    // An interrupted call says nothing about the holder, so it is repeated at once, with no sleep.
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) break;
    int64_t waited = clock.MonotonicMs() - start;
    if (waited >= waitMs) break;
    // The last sleep is cut to what remains: with waitMs 250, the sleeps are 100, 100 and 50, then
    // one final try.
    clock.Sleep(static_cast<int>(std::min<int64_t>(kLockRetryMs, waitMs - waited)));
  }
  return std::nullopt;
}

}  // namespace kestrine::players
