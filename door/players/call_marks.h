#pragma once
// Which calls are in progress, for the other nodes and the sysop's tools: every call marks
// that it plays, and which player plays, with locks on bytes of one file beside the player
// file. A lock goes with the process that holds it, so a call that crashed never leaves a
// player locked out, nor the game closed to the sysop's tools.
#include <cstdint>
#include <filesystem>
#include <optional>

#include "common/clock.h"
#include "common/file_error.h"
#include "common/unique_fd.h"

namespace kestrine::players {

inline constexpr const char* kCallMarksName = "kestcall.lck";

// One call's marks; held while the object lives.
class CallMarks {
 public:
  // Marks a call in progress, waiting up to waitMs while the sysop's tools hold the game
  // (GameQuiet). No value when the wait runs out (error stays clear) or the file cannot be
  // opened or made (error says why, when given).
  static std::optional<CallMarks> Begin(const std::filesystem::path& dataDir, Clock& clock, int waitMs,
                                        FileError* error = nullptr);

  // Marks the player with this number as playing in this call; false when another call marks
  // him already.
  bool MarkPlayer(int16_t number);

 private:
  explicit CallMarks(UniqueFd fd) : fd_(std::move(fd)) {}
  UniqueFd fd_;
};

// Held by the sysop's tools while they change the files: no call is in progress, and none
// starts. Where the file lies for the data directory's player file.
class GameQuiet {
 public:
  // No value when a call is in progress all of waitMs, or the file cannot be opened (error
  // says why, when given).
  static std::optional<GameQuiet> Take(const std::filesystem::path& dataDir, Clock& clock, int waitMs,
                                       FileError* error = nullptr);

 private:
  explicit GameQuiet(UniqueFd fd) : fd_(std::move(fd)) {}
  UniqueFd fd_;
};

std::filesystem::path CallMarksPath(const std::filesystem::path& dataDir);

}  // namespace kestrine::players
