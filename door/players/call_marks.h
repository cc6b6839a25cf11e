#pragma once
// Which calls are in progress, for the other nodes and the sysop's tools: every call marks
// that it plays, and which player plays, with locks on bytes of one file beside the player
// file. A lock goes with the process that holds it, so a call that crashed never leaves a
// player locked out, nor the game closed to the sysop's tools.
#include <cstdint>
#include <filesystem>

#include "common/clock.h"
#include "common/file_system.h"

namespace kestrine::players {

inline constexpr const char* kCallMarksName = "kestcall.lck";

// One call's marks; held while the object lives.
class CallMarks {
 public:
  // Marks a call in progress, waiting up to waitMs while the sysop's tools hold the game, or
  // wait to (GameQuiet): Busy when that wait runs out, another failure when the file cannot be
  // opened or made.
  static Result<CallMarks> Begin(FileSystem& files, const std::filesystem::path& dataDir, Clock& clock, int waitMs);

  // Marks the player with this number as playing in this call; Busy when another call marks
  // him already.
  Status MarkPlayer(int16_t number);

 private:
  CallMarks(FileSystem& files, OpenFile file) : files_(&files), file_(std::move(file)) {}
  FileSystem* files_;
  OpenFile file_;
};

// Held by the sysop's tools while they change the files: no call is in progress, and none
// starts. Where the file lies for the data directory's player file.
class GameQuiet {
 public:
  // Stops new calls from starting at once, then waits for the calls in progress to end, all
  // within waitMs; a call that starts meanwhile waits in CallMarks::Begin. Busy when a call
  // is in progress all of waitMs (or other tools hold the game); another failure when the
  // file cannot be opened.
  static Result<GameQuiet> Take(FileSystem& files, const std::filesystem::path& dataDir, Clock& clock, int waitMs);

 private:
  explicit GameQuiet(OpenFile file) : file_(std::move(file)) {}
  OpenFile file_;
};

std::filesystem::path CallMarksPath(FileSystem& files, const std::filesystem::path& dataDir);

}  // namespace kestrine::players
