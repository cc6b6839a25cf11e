#include "door/players/call_marks.h"

#include <fcntl.h>

#include <algorithm>
#include <optional>

#include "common/dos_names.h"
#include "door/players/player_file.h"

namespace kestrine::players {

namespace {

// Byte 0 says a call is in progress (shared by every call, taken whole by the tools); byte
// 1 + n says player n plays. The entrance, after every player's byte, is what a call passes
// through to put its in-progress mark, and the tools hold it whole from before they wait for
// the calls in progress to end: a lock only tried again and again never wins against calls
// that keep starting, so without it a change would wait in vain while new calls came in.
// Locks of open file descriptions: one per call, released when its descriptor closes or its
// process ends, and never merged with another's as the per-process locks would be.
constexpr uint64_t kInProgressByte = 0;
constexpr uint64_t kEntranceByte = kInProgressByte + 1 + 65536;

// What is left of a wait of waitMs that began at start.
int WaitLeft(Clock& clock, int64_t start, int waitMs) {
  return static_cast<int>(std::max<int64_t>(0, waitMs - (clock.MonotonicMs() - start)));
}

// The marks file with the in-progress byte locked, shared for a call and whole for the sysop's
// tools, the entrance passed first within the same wait. A call passes it on a description of
// its own, whose closing lets it go while the mark stays; the tools keep it shut on theirs.
Result<OpenFile> LockInProgress(FileSystem& files, const std::filesystem::path& dataDir, LockMode mode, Clock& clock,
                                int waitMs) {
  const int64_t start = clock.MonotonicMs();
  Result<OpenFile> file = files.Open(CallMarksPath(files, dataDir), O_RDWR | O_CREAT);
  if (!file.ok()) return file;
  std::optional<Result<OpenFile>> passage;
  OpenFile* entrance = &*file;
  if (mode == LockMode::Shared) {
    passage.emplace(files.Open(file->path(), O_RDWR));
    if (!passage->ok()) return passage->status();
    entrance = &**passage;
  }
  if (Status passed = files.WaitLockByte(*entrance, kEntranceByte, mode, clock, waitMs); !passed.ok()) return passed;
  if (Status marked = files.WaitLockByte(*file, kInProgressByte, mode, clock, WaitLeft(clock, start, waitMs));
      !marked.ok()) {
    return marked;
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
