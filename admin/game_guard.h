#pragma once
// The one place where kestrine-admin keeps the door out while it reads or changes the files.
// Everything that guards the files against a call in progress belongs in HoldTheGame, so
// that a change in what a call holds changes the program in one place.
#include <filesystem>
#include <optional>

#include "common/clock.h"
#include "common/file_system.h"
#include "door/players/call_marks.h"
#include "door/players/player_file_lock.h"

namespace kestrine::admin {

// How long a call in progress is waited for before the game is said to be in use, unless the
// sysop gives another wait (--wait).
inline constexpr int kGameWaitMs = players::kLockWaitMs;

// Held while it lives: no call reads or replaces a file; for a change, also no call is in
// progress and none starts (every node plays at once, each holding the lock only for a
// moment, so the lock alone would let a change fall between two saves of one call).
class GameGuard {
 public:
  GameGuard(std::optional<players::GameQuiet> quiet, players::PlayerFileLock lock)
      : quiet_(std::move(quiet)), lock_(std::move(lock)) {}

 private:
  std::optional<players::GameQuiet> quiet_;
  players::PlayerFileLock lock_;
};

// Takes the door's own lock on the data directory's player file, and for a change first the
// calls' marks (players::GameQuiet), waiting up to waitMs on the clock for each: for a
// call's read or save to end, and for a change, for every call to end, no new call starting
// while it waits; a wait of 0 tries once. Busy when a call holds the game all the wait long;
// another failure when the guard itself cannot be made (then the files cannot be guarded).
Result<GameGuard> HoldTheGame(FileSystem& files, const std::filesystem::path& dir, Clock& clock, bool forChange,
                              int waitMs = kGameWaitMs);

}  // namespace kestrine::admin
