#include "door/players/call_marks.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>

#include "common/dos_names.h"
#include "common/regular_file.h"
#include "door/players/player_file.h"
#include "door/players/player_file_lock.h"

namespace kestrine::players {

namespace {

// Byte 0 says a call is in progress (shared by every call, taken whole by the tools); byte
// 1 + n says player n plays. Locks of open file descriptions: one per call, released when
// its descriptor closes or its process ends, and never merged with another's as the
// per-process locks would be.
constexpr off_t kInProgressByte = 0;

bool LockByte(int fd, short type, off_t byte) {
  struct flock range {};
  range.l_type = type;
  range.l_whence = SEEK_SET;
  range.l_start = byte;
  range.l_len = 1;
  for (;;) {
    if (::fcntl(fd, F_OFD_SETLK, &range) == 0) return true;
    if (errno != EINTR) return false;
  }
}

// Tries every kLockRetryMs, sleeping on the clock, for up to waitMs.
bool LockByteWaiting(int fd, short type, off_t byte, Clock& clock, int waitMs) {
  const int64_t start = clock.MonotonicMs();
  for (;;) {
    if (LockByte(fd, type, byte)) return true;
    if (errno != EAGAIN && errno != EACCES) return false;
    const int64_t waited = clock.MonotonicMs() - start;
    if (waited >= waitMs) return false;
    clock.Sleep(static_cast<int>(std::min<int64_t>(kLockRetryMs, waitMs - waited)));
  }
}

// The marks file with the in-progress byte locked as type: shared for a call, whole for the
// sysop's tools.
std::optional<UniqueFd> LockInProgress(const std::filesystem::path& dataDir, short type, Clock& clock, int waitMs,
                                       FileError* error) {
  const std::filesystem::path path = CallMarksPath(dataDir);
  UniqueFd fd;
  if (int number = OpenRegularFile(path, O_RDWR | O_CREAT, fd)) {
    if (error != nullptr) *error = FileError{number, path};
    return std::nullopt;
  }
  if (!LockByteWaiting(fd.get(), type, kInProgressByte, clock, waitMs)) return std::nullopt;
  return fd;
}

}  // namespace

std::filesystem::path CallMarksPath(const std::filesystem::path& dataDir) {
  return FindDosFile(PlayerFileRealDirectory(dataDir), kCallMarksName);
}

std::optional<CallMarks> CallMarks::Begin(const std::filesystem::path& dataDir, Clock& clock, int waitMs,
                                          FileError* error) {
  std::optional<UniqueFd> fd = LockInProgress(dataDir, F_RDLCK, clock, waitMs, error);
  if (!fd) return std::nullopt;
  return CallMarks(std::move(*fd));
}

bool CallMarks::MarkPlayer(int16_t number) {
  return LockByte(fd_.get(), F_WRLCK, kInProgressByte + 1 + static_cast<uint16_t>(number));
}

std::optional<GameQuiet> GameQuiet::Take(const std::filesystem::path& dataDir, Clock& clock, int waitMs,
                                         FileError* error) {
  std::optional<UniqueFd> fd = LockInProgress(dataDir, F_WRLCK, clock, waitMs, error);
  if (!fd) return std::nullopt;
  return GameQuiet(std::move(*fd));
}

}  // namespace kestrine::players
