#include "door/players/call_marks.h"

#include <fcntl.h>

#include "common/dos_names.h"
#include "door/players/lock_wait.h"
#include "door/players/player_file.h"

namespace kestrine::players {

namespace {

// Byte 0 says a call is in progress (shared by every call, taken whole by the tools); byte
// 1 + n says player n plays. Locks of open file descriptions: one per call, released when
// its descriptor closes or its process ends, and never merged with another's as the
// per-process locks would be.
constexpr uint64_t kInProgressByte = 0;

// The marks file with the in-progress byte locked: shared for a call, whole for the sysop's
// tools.
Result<OpenFile> LockInProgress(FileSystem& files, const std::filesystem::path& dataDir, LockMode mode, Clock& clock,
                                int waitMs) {
  Result<OpenFile> file = files.Open(CallMarksPath(files, dataDir), O_RDWR | O_CREAT);
  if (!file.ok()) return file;
  if (Status taken =
          RetryWhileBusy(clock, waitMs, [&] { return files.TryLockByte(*file, kInProgressByte, mode); });
      !taken.ok()) {
    return taken;
  }
  return file;
}

}  // namespace

std::filesystem::path CallMarksPath(FileSystem& files, const std::filesystem::path& dataDir) {
  return FindDosFile(files, PlayerFileRealDirectory(files, dataDir), kCallMarksName);
}

Result<CallMarks> CallMarks::Begin(FileSystem& files, const std::filesystem::path& dataDir, Clock& clock, int waitMs) {
  Result<OpenFile> file = LockInProgress(files, dataDir, LockMode::Shared, clock, waitMs);
  if (!file.ok()) return file.status();
  return CallMarks(files, std::move(*file));
}

Status CallMarks::MarkPlayer(int16_t number) {
  return files_->TryLockByte(file_, kInProgressByte + 1 + static_cast<uint16_t>(number), LockMode::Exclusive);
}

Result<GameQuiet> GameQuiet::Take(FileSystem& files, const std::filesystem::path& dataDir, Clock& clock, int waitMs) {
  Result<OpenFile> file = LockInProgress(files, dataDir, LockMode::Exclusive, clock, waitMs);
  if (!file.ok()) return file.status();
  return GameQuiet(std::move(*file));
}

}  // namespace kestrine::players
