#include "door/players/known_player_file.h"

#include <fcntl.h>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "common/touched_room.h"
#include "door/players/player_file.h"

namespace kestrine::players {

namespace {

constexpr int64_t kNsPerSecond = 1'000'000'000;
// A file system that keeps whole seconds may keep two of them (FAT).
constexpr int64_t kWholeSecondsStepNs = 2 * kNsPerSecond;
// The system stamps files from a coarse clock, read once a tick (10 ms at the slowest), and
// a networked disk's clock may stand a little apart from ours: this much is allowed for both.
constexpr int64_t kClockAllowanceNs = 50'000'000;

int64_t Ns(timespec t) { return static_cast<int64_t>(t.tv_sec) * kNsPerSecond + t.tv_nsec; }

// The coarsest step the time's own digits allow: the largest power of ten its nanoseconds
// are a multiple of.
int64_t StepOf(timespec t) {
  if (t.tv_nsec == 0) return kWholeSecondsStepNs;
  int64_t step = 1;
  while (t.tv_nsec % (step * 10) == 0) step *= 10;
  return step;
}

bool WellBefore(timespec time, timespec lookedAt) {
  return Ns(time) + StepOf(time) + kClockAllowanceNs < Ns(lookedAt);
}

bool SameTime(timespec a, timespec b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// The whole file into buffer, its storage reused: sizeHint is what the file's status said.
Status ReadInto(FileSystem& files, OpenFile& file, std::string& buffer, uint64_t sizeHint) {
  // One byte beyond the size told, so that a file that has grown meanwhile is seen to.
  std::size_t room = std::max<std::size_t>(buffer.capacity(), static_cast<std::size_t>(sizeHint) + 1);
  buffer.resize(room);
  std::size_t used = 0;
  for (;;) {
    if (used == buffer.size()) buffer.resize(buffer.size() * 2);
    Result<std::size_t> got = files.Read(file, buffer.data() + used, buffer.size() - used);
    if (!got.ok()) return got.status();
    if (*got == 0) break;
    used += *got;
  }
  buffer.resize(used);
  return {};
}

}  // namespace

timespec FileClockNow() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return now;
}

bool TimesTrusted(const FileInfo& seen, timespec lookedAt) {
  return WellBefore(seen.modified, lookedAt) && WellBefore(seen.changed, lookedAt);
}

bool SameStatus(const FileInfo& a, const FileInfo& b) {
  return a.kind == b.kind && a.device == b.device && a.inode == b.inode && a.size == b.size &&
         SameTime(a.modified, b.modified) && SameTime(a.changed, b.changed);
}

void KnownPlayerFile::Prepare(FileSystem& files, const std::filesystem::path& dir) {
  const Result<FileInfo> info = files.PathInfo(PlayerFilePath(files, dir), true);
  if (!info.ok()) return;
  const auto room = static_cast<std::size_t>(info->size) + kPlayerRecordSize + 1;
  MakeTouchedRoom(bytes_, room);
  MakeTouchedRoom(spare_, room);
}

Result<PlayerFileLook> KnownPlayerFile::LookAgain(FileSystem& files, const std::filesystem::path& dir) {
  const timespec lookedAt = FileClockNow();
  const std::filesystem::path path = PlayerFilePath(files, dir);
  Result<FileInfo> now = files.PathInfo(path, true);
  if (!now.ok()) return now.status();
  if (status_ && trusted_ && SameStatus(*now, *status_)) return PlayerFileLook::Unchanged;
  Result<OpenFile> file = files.Open(path, O_RDONLY);
  if (!file.ok()) return file.status();
  if (Status read = ReadInto(files, *file, spare_, now->size); !read.ok()) return read;
  // Taken after the read, so that a write that met it leaves other times than these.
  const Result<FileInfo> after = files.Info(*file);
  const PlayerFileLook look = spare_ == bytes_ ? PlayerFileLook::Unchanged : PlayerFileLook::Changed;
  if (look == PlayerFileLook::Changed) std::swap(bytes_, spare_);
  Stamp(after.ok() ? std::optional<FileInfo>(*after) : std::nullopt, lookedAt);
  return look;
}

Result<std::string_view> KnownPlayerFile::Now(FileSystem& files, const std::filesystem::path& dir) {
  const std::filesystem::path path = PlayerFilePath(files, dir);
  Result<FileInfo> now = files.PathInfo(path, true);
  if (!now.ok()) return now.status();
  if (status_ && trusted_ && SameStatus(*now, *status_)) return std::string_view(bytes_);
  Result<OpenFile> file = files.Open(path, O_RDONLY);
  if (!file.ok()) return file.status();
  if (Status read = ReadInto(files, *file, spare_, now->size); !read.ok()) return read;
  return std::string_view(spare_);
}

void KnownPlayerFile::Wrote(FileSystem& files, const std::filesystem::path& dir, std::string_view bytes,
                            const FilesLock& lock) {
  const timespec lookedAt = FileClockNow();
  bytes_.assign(bytes);
  std::optional<FileInfo> status;
  if (lock.Held()) {
    if (Result<FileInfo> now = files.PathInfo(PlayerFilePath(files, dir), true); now.ok()) status = *now;
  }
  Stamp(status, lookedAt);
}

void KnownPlayerFile::Stamp(const std::optional<FileInfo>& status, timespec lookedAt) {
  if (!status || status->kind != FileKind::Regular) {
    status_.reset();
    trusted_ = false;
    return;
  }
  status_ = *status;
  trusted_ = TimesTrusted(*status, lookedAt);
}

}  // namespace kestrine::players
