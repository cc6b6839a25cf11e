#pragma once
// The one place where kestrine-admin keeps the door out while it reads or changes the files.
// Everything that guards the files against a call in progress belongs in HoldTheGame, so
// that a change in what a call holds changes the program in one place.
#include <filesystem>
#include <optional>

#include "common/clock.h"
#include "common/file_error.h"
#include "door/players/player_file_lock.h"

namespace kestrine::admin {

// How long a call in progress is waited for before the game is said to be in use.
inline constexpr int kGameWaitMs = players::kLockWaitMs;

// Held while it lives: no call starts, and none is in progress.
class GameGuard {
 public:
  explicit GameGuard(players::PlayerFileLock lock) : lock_(std::move(lock)) {}

 private:
  players::PlayerFileLock lock_;
};

struct GuardRefusal {
  bool inUse = false;  // a call holds the game all the wait long
  FileError error;     // or the guard itself cannot be made (then the files cannot be guarded)
};

// Takes the door's own lock on the data directory's player file, waiting up to kGameWaitMs
// on the clock for a call to end. No value, and why in refusal, when it cannot be had.
std::optional<GameGuard> HoldTheGame(const std::filesystem::path& dir, Clock& clock, GuardRefusal& refusal);

}  // namespace kestrine::admin
