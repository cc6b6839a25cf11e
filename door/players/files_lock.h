#pragma once
// The lock on the shared data files as a call holds it: only while a file is read or
// replaced, never while the door waits for a key, so that every node of a BBS plays at once.
// A step that reads and writes several files takes it once around them all; the pieces of
// the step take it again inside and share that one hold.
#include <filesystem>
#include <functional>
#include <optional>
#include <utility>

#include "common/clock.h"
#include "common/file_system.h"
#include "door/players/player_file_lock.h"

namespace kestrine::players {

class FilesLock {
 public:
  FilesLock(FileSystem& files, std::filesystem::path dataDir, Clock& clock)
      : files_(files), dataDir_(std::move(dataDir)), clock_(clock) {}
  FilesLock(const FilesLock&) = delete;
  FilesLock& operator=(const FilesLock&) = delete;

  // What the hook is told of a take: where the lock file lies (the player file's real
  // directory), and whether the hook has already succeeded once for this lock.
  struct Taken {
    const std::filesystem::path& lockDir;
    bool hookDoneBefore;
  };

  // Run each time the lock is newly taken, before anything is read under it: a step that a
  // killed node left half made must be finished before its files are looked at. When it
  // fails the lock is given up again and the take fails with its error.
  void SetOnTaken(std::function<Status(const Taken&)> hook) { onTaken_ = std::move(hook); }

  // Gives its share of the lock up when it goes; the last one out releases the lock.
  class Hold {
   public:
    Hold(Hold&& other) noexcept : lock_(std::exchange(other.lock_, nullptr)) {}
    Hold& operator=(Hold&& other) noexcept {
      if (this != &other) {
        if (lock_ != nullptr) lock_->Release();
        lock_ = std::exchange(other.lock_, nullptr);
      }
      return *this;
    }
    Hold(const Hold&) = delete;
    ~Hold() {
      if (lock_ != nullptr) lock_->Release();
    }

   private:
    friend class FilesLock;
    explicit Hold(FilesLock* lock) : lock_(lock) {}
    FilesLock* lock_;
  };

  // Takes the lock, waiting up to waitMs for another node to give it up (PlayerFileLock):
  // Busy when that wait runs out, another failure when the lock file cannot be made or the
  // hook fails.
  Result<Hold> Take(int waitMs = kLockWaitMs);
  bool Held() const { return depth_ > 0; }

 private:
  void Release();

  FileSystem& files_;
  std::filesystem::path dataDir_;
  Clock& clock_;
  std::function<Status(const Taken&)> onTaken_;
  bool hookDone_ = false;
  std::optional<PlayerFileLock> lock_;
  int depth_ = 0;
};

}  // namespace kestrine::players
