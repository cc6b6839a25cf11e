#pragma once
// The player file as this call last read or wrote it: its bytes, kept for the call, and what
// the system said of the file then (which file it was, its size and its times), so that a
// list can tell from the file's status alone that no node has saved since, and read nothing.
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/file_system.h"
#include "door/players/files_lock.h"

namespace kestrine::players {

// Wall-clock time as the system stamps files with it.
timespec FileClockNow();

// Whether a file whose status was seen at lookedAt (a time taken before that status) can be
// told unchanged later by an equal status alone. Not when one of its times is within the step
// its file system may keep times in of lookedAt, or later ("racy", as git says): a write
// after the look could then leave the same times behind. The step is taken from the time
// itself: whole seconds may come from a file system that keeps two-second steps, a time in
// hundredths from one that keeps hundredths; on top, the system stamps files from a clock it
// reads once a tick.
bool TimesTrusted(const FileInfo& seen, timespec lookedAt);

// The same file, unchanged, as far as its status can tell: device, inode, size, and both
// times to the nanosecond.
bool SameStatus(const FileInfo& a, const FileInfo& b);

enum class PlayerFileLook { Unchanged, Changed };

class KnownPlayerFile {
 public:
  // Under the files' lock: the player file in dir as it is now against what the call knows
  // of it. A file whose status is the one known, with times to be trusted, is Unchanged
  // without a byte read; any other is read (into a buffer kept for the call) and is Changed
  // only when its bytes differ from those known, which it then replaces. The file's status at
  // the read is known from then on either way. On a failure what is known stays.
  Result<PlayerFileLook> LookAgain(FileSystem& files, const std::filesystem::path& dir);

  // Under the files' lock, for a save: the player file's bytes as they are now, told as
  // LookAgain tells them (the bytes known, unread, when the status says so). What is known
  // stays as it was, for the save to merge against; the view lasts until the next look.
  Result<std::string_view> Now(FileSystem& files, const std::filesystem::path& dir);

  // The call itself has just written bytes to the player file in dir. While lock is still
  // held no other node can have written since, and the file's status now is known with them;
  // otherwise, or when the status cannot be had, the next look reads the file and compares.
  void Wrote(FileSystem& files, const std::filesystem::path& dir, std::string_view bytes, const FilesLock& lock);

  // Before the files' lock is taken: the buffers are made as large as the player file in dir
  // is now, with room for one record more, and touched, so that no page of them is first
  // touched while the other nodes wait. Nothing is known of the file by it.
  void Prepare(FileSystem& files, const std::filesystem::path& dir);

  // The file's bytes as the call last read or wrote them.
  const std::string& bytes() const { return bytes_; }

 private:
  // What the system said of the file holding bytes_, from a look that began at lookedAt;
  // nothing when it said nothing of a regular file.
  void Stamp(const std::optional<FileInfo>& status, timespec lookedAt);

  std::string bytes_;
  std::string spare_;  // the last read's bytes, kept for the next read's
  std::optional<FileInfo> status_;
  bool trusted_ = false;  // status_ alone tells the file unchanged
};

}  // namespace kestrine::players
