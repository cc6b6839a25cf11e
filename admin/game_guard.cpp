#include "admin/game_guard.h"

namespace kestrine::admin {

Result<GameGuard> HoldTheGame(FileSystem& files, const std::filesystem::path& dir, Clock& clock, bool forChange,
                              int waitMs) {
  std::optional<players::GameQuiet> quiet;
  if (forChange) {
    // In the door's own order, marks before the lock, so that the two never wait on each other.
    Result<players::GameQuiet> taken = players::GameQuiet::Take(files, dir, clock, waitMs);
    if (!taken.ok()) return taken.status();
    quiet.emplace(std::move(*taken));
  }
  Result<players::PlayerFileLock> lock = players::PlayerFileLock::TryAcquire(files, dir, clock, waitMs);
  if (!lock.ok()) return lock.status();
  return GameGuard(std::move(quiet), std::move(*lock));
}

}  // namespace kestrine::admin
