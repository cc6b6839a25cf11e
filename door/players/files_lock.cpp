/*
 * Nested takes share one file lock through a depth count: only the outermost take locks and runs
 * the hook.
 */
#include "door/players/files_lock.h"

namespace kestrine::players {

std::optional<FilesLock::Hold> FilesLock::Take(FileError* error, int waitMs) {
  if (depth_ > 0) {
    ++depth_;
    return Hold(this);
  }
  FileError failure;
  lock_ = PlayerFileLock::TryAcquire(dataDir_, clock_, waitMs, &failure);
  if (!lock_) {
    if (error != nullptr) *error = failure;
    return std::nullopt;
  }
  if (onTaken_) {
    if (FileError hookFailure = onTaken_()) {
      // Dropped with depth_ still zero, so the next take locks afresh and runs the hook again.
      lock_.reset();
      if (error != nullptr) *error = hookFailure;
      return std::nullopt;
    }
  }
  depth_ = 1;
  return Hold(this);
}

void FilesLock::Release() {
  if (--depth_ == 0) lock_.reset();
}

}  // namespace kestrine::players
