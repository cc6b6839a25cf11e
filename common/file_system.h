#pragma once
// Every file operation of the programs goes through this small interface, as time goes
// through the clock: the real one is a thin layer over POSIX (common/system_file_system.h),
// and tests put one in its place that fails a chosen operation, or stops there as a kill
// would. Each operation is one system call, or the few that make one safe; loops that finish
// a short read or write live above it (common/file_io.h).
#include <sys/types.h>

#include <cstddef>
#include <ctime>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "common/clock.h"
#include "common/lock_retry.h"
#include "common/status.h"
#include "common/unique_fd.h"

namespace kestrine {

// An open file: its descriptor and the name it was opened by, which every status about it
// names. Closing it when it goes only releases the descriptor; Close tells a failure.
class OpenFile {
 public:
  OpenFile() = default;
  OpenFile(UniqueFd fd, std::filesystem::path path) : fd_(std::move(fd)), path_(std::move(path)) {}

  int fd() const { return fd_.get(); }
  const std::filesystem::path& path() const { return path_; }
  explicit operator bool() const { return static_cast<bool>(fd_); }
  // Gives the descriptor up unclosed, for Close.
  [[nodiscard]] int Release() { return fd_.release(); }

 private:
  UniqueFd fd_;
  std::filesystem::path path_;
};

enum class FileKind { Missing, Regular, Directory, Link, Other };

struct FileInfo {
  FileKind kind = FileKind::Missing;
  uint64_t size = 0;
  mode_t permissions = 0;  // the mode's low 12 bits
  uid_t owner = 0;
  gid_t group = 0;
  // Which file it is and when it last changed: what tells a reader that a file is still the
  // one it read, without reading it.
  dev_t device = 0;
  ino_t inode = 0;
  timespec modified{};  // its bytes were last written
  timespec changed{};   // its bytes, name or mode last changed; nothing can set it back
};

enum class LockMode { Shared, Exclusive };
enum class SyncMode { Data, Everything };  // fdatasync, fsync

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Opens path (links followed) with open(2)'s flags, only when it is a regular file, or is
  // missing and O_CREAT creates it: a FIFO, a device or a directory in a data file's place (a
  // mistake, or a trap) is refused before it can block an open, feed endless bytes or act on
  // a device (NotPermitted).
  virtual Result<OpenFile> Open(const std::filesystem::path& path, int flags, mode_t mode = 0666) = 0;
  // One read, pread, write or pwrite: how many bytes it moved; a read of 0 is the end of the
  // file.
  virtual Result<std::size_t> Read(OpenFile& file, void* bytes, std::size_t count) = 0;
  virtual Result<std::size_t> ReadAt(OpenFile& file, void* bytes, std::size_t count, uint64_t offset) = 0;
  virtual Result<std::size_t> Write(OpenFile& file, const void* bytes, std::size_t count) = 0;
  virtual Result<std::size_t> WriteAt(OpenFile& file, const void* bytes, std::size_t count, uint64_t offset) = 0;
  virtual Status Sync(OpenFile& file, SyncMode mode) = 0;
  virtual Status Truncate(OpenFile& file, uint64_t size) = 0;
  // Room for size bytes made in the file's storage, its length unchanged, so that writing
  // them later finds it there. Only a help: a file system that cannot do it does nothing.
  virtual Status Reserve(OpenFile& file, uint64_t size) {
    (void)file;
    (void)size;
    return {};
  }
  virtual Result<FileInfo> Info(OpenFile& file) = 0;
  // Gives the file these permissions and, where the process may, this owner and group (only
  // a privileged process may give a file away; it then stays the writer's).
  virtual Status SetPermissions(OpenFile& file, const FileInfo& like) = 0;
  // Closes the descriptor, telling the failure that on some file systems is the first sign
  // of a lost write.
  virtual Status Close(OpenFile& file) = 0;
  // A lock on the whole file (flock), or on one byte of it (a lock of the open file
  // description, released when its descriptor closes), taken without waiting: Busy when
  // another holds it.
  virtual Status TryLock(OpenFile& file, LockMode mode) = 0;
  virtual Status TryLockByte(OpenFile& file, uint64_t byte, LockMode mode) = 0;
  // The same locks, waiting up to waitMs while another holds one: Busy, as a try that found
  // it taken, when the wait runs out. The real file system waits in the kernel and is woken by
  // the release; by default a file system tries again on the clock (common/lock_retry.h), as
  // the tests' fakes do on their virtual one.
  virtual Status WaitLock(OpenFile& file, LockMode mode, Clock& clock, int waitMs) {
    return RetryLockWhileBusy(clock, waitMs, [&] { return TryLock(file, mode); });
  }
  virtual Status WaitLockByte(OpenFile& file, uint64_t byte, LockMode mode, Clock& clock, int waitMs) {
    return RetryLockWhileBusy(clock, waitMs, [&] { return TryLockByte(file, byte, mode); });
  }

  // What is at path: links followed or not; kind Missing when nothing is there.
  virtual Result<FileInfo> PathInfo(const std::filesystem::path& path, bool followLinks) = 0;
  virtual Result<std::filesystem::path> ReadLink(const std::filesystem::path& path) = 0;
  // The names in a directory, "." and ".." left out.
  virtual Result<std::vector<std::string>> List(const std::filesystem::path& dir) = 0;
  virtual Status Rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  // Removes a name; one that is not there is NotFound.
  virtual Status Remove(const std::filesystem::path& path) = 0;
  // Flushes a directory, so that a rename or a removal in it outlasts a crash of the machine.
  virtual Status SyncDirectory(const std::filesystem::path& dir) = 0;
};

}  // namespace kestrine
