#include "admin/game_guard.h"

namespace kestrine::admin {

std::optional<GameGuard> HoldTheGame(const std::filesystem::path& dir, Clock& clock, bool forChange,
                                     GuardRefusal& refusal) {
  FileError error;
  std::optional<players::GameQuiet> quiet;
  if (forChange) {
    // In the door's own order, marks before the lock, so that the two never wait on each other.
    quiet = players::GameQuiet::Take(dir, clock, kGameWaitMs, &error);
    if (!quiet) {
      refusal.inUse = !error;
      refusal.error = error;
      return std::nullopt;
    }
  }
  std::optional<players::PlayerFileLock> lock = players::PlayerFileLock::TryAcquire(dir, clock, kGameWaitMs, &error);
  if (lock) return GameGuard(std::move(quiet), std::move(*lock));
  refusal.inUse = !error;
  refusal.error = error;
  return std::nullopt;
}

}  // namespace kestrine::admin
