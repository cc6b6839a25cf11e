/*
 * Nested takes are counted in depth_: only the first waits for the file lock and runs the hook,
 * and the last Release drops it.
 */
#include "door/players/files_lock.h"

namespace kestrine::players {

Result<FilesLock::Hold> FilesLock::Take(int waitMs) {
  if (depth_ > 0) {
    ++depth_;
    return Hold(this);
  }
  Result<PlayerFileLock> taken = PlayerFileLock::TryAcquire(files_, dataDir_, clock_, waitMs);
  if (!taken.ok()) return taken.status();
  lock_.emplace(std::move(*taken));
  if (onTaken_) {
    const std::filesystem::path lockDir = lock_->path().parent_path();
    // depth_ is still zero here, so Held() says false while the hook runs.
    if (Status hook = onTaken_(Taken{lockDir, hookDone_}); !hook.ok()) {
      lock_.reset();
      return hook;
    }
    hookDone_ = true;
  }
  depth_ = 1;
  return Hold(this);
}

void FilesLock::Release() {
  if (--depth_ == 0) lock_.reset();
}

}  // namespace kestrine::players
