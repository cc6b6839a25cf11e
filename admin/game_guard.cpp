#include "admin/game_guard.h"

namespace kestrine::admin {

std::optional<GameGuard> HoldTheGame(const std::filesystem::path& dir, Clock& clock, GuardRefusal& refusal) {
  FileError error;
  std::optional<players::PlayerFileLock> lock = players::PlayerFileLock::TryAcquire(dir, clock, kGameWaitMs, &error);
  if (lock) return GameGuard(std::move(*lock));
  refusal.inUse = !error;
  refusal.error = error;
  return std::nullopt;
}

}  // namespace kestrine::admin
