#include "door/players/player_file_lock.h"

#include <fcntl.h>

#include "common/dos_names.h"
#include "door/players/player_file.h"

namespace kestrine::players {

std::filesystem::path PlayerFileLock::LockPath(FileSystem& files, const std::filesystem::path& dir) {
  return FindDosFile(files, PlayerFileRealDirectory(files, dir), kPlayerLockName);
}

Result<PlayerFileLock> PlayerFileLock::TryAcquire(FileSystem& files, const std::filesystem::path& dir, Clock& clock,
                                                  int waitMs) {
  Result<OpenFile> file = files.Open(LockPath(files, dir), O_RDWR | O_CREAT);
  if (!file.ok()) return file.status();
  if (Status taken = files.WaitLock(*file, LockMode::Exclusive, clock, waitMs); !taken.ok()) return taken;
  return PlayerFileLock(std::move(*file));
}

}  // namespace kestrine::players
