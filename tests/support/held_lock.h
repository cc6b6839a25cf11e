#pragma once
// The files' lock taken by a test, standing for another node that holds it.
#include <filesystem>
#include <optional>

#include "door/players/player_file_lock.h"
#include "tests/support/real_files.h"

namespace kestrine::testing {

// The lock, or nothing when it could not be had within waitMs.
inline std::optional<players::PlayerFileLock> TakeLock(const std::filesystem::path& dir, Clock& clock,
                                                       int waitMs = players::kLockWaitMs) {
  Result<players::PlayerFileLock> lock = players::PlayerFileLock::TryAcquire(RealFiles(), dir, clock, waitMs);
  if (!lock.ok()) return std::nullopt;
  return std::move(*lock);
}

}  // namespace kestrine::testing
