/*
 * Takes the exclusive lock that keeps nodes from using the shared files at once, on a lock file
 * beside the real player file rather than on the player file itself, which saves replace.
 */
#include "door/players/player_file_lock.h"

#include <fcntl.h>

#ifdef KESTRINE_BENCH_LOCK_TIMES
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#endif

#include "common/dos_names.h"
#include "door/players/player_file.h"

namespace kestrine::players {

#ifdef KESTRINE_BENCH_LOCK_TIMES
namespace {

// Only in the nodes bench's build (bench/CMakeLists.txt): each wait's microseconds, appended
// as a line to the file $KESTRINE_LOCK_TIMES names, so the bench sees the waits of every node.
int64_t BenchMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // For example, 3 s and 5000 ns give 3000005.
  return static_cast<int64_t>(now.tv_sec) * 1'000'000 + now.tv_nsec / 1000;
}

void NoteBenchWait(int64_t micros) {
  const char* where = std::getenv("KESTRINE_LOCK_TIMES");
  if (where == nullptr) return;
  // With O_APPEND each write goes to the file's end, so nodes don't overwrite one another's lines.
  const int fd = ::open(where, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  // A 64-bit number takes at most 20 characters, so with newline and terminator 22 bytes are
  // enough.
  char line[32];
  const int length = std::snprintf(line, sizeof line, "%lld\n", static_cast<long long>(micros));
  [[maybe_unused]] ssize_t ignored = ::write(fd, line, static_cast<std::size_t>(length));
  ::close(fd);
}

}  // namespace
#endif

std::filesystem::path PlayerFileLock::LockPath(FileSystem& files, const std::filesystem::path& dir) {
  // Going by the real directory brings nodes that only link to the player file to the same lock.
  return FindDosFile(files, PlayerFileRealDirectory(files, dir), kPlayerLockName);
}

Result<PlayerFileLock> PlayerFileLock::TryAcquire(FileSystem& files, const std::filesystem::path& dir, Clock& clock,
                                                  int waitMs) {
  Result<OpenFile> file = files.Open(LockPath(files, dir), O_RDWR | O_CREAT);
  if (!file.ok()) return file.status();
#ifdef KESTRINE_BENCH_LOCK_TIMES
  const int64_t waitStart = BenchMicroseconds();
  Status taken = files.WaitLock(*file, LockMode::Exclusive, clock, waitMs);
  // Noted before the status is tested, so waits that ran out are counted too.
  NoteBenchWait(BenchMicroseconds() - waitStart);
  if (!taken.ok()) return taken;
#else
  if (Status taken = files.WaitLock(*file, LockMode::Exclusive, clock, waitMs); !taken.ok()) return taken;
#endif
  return PlayerFileLock(std::move(*file));
}

}  // namespace kestrine::players
