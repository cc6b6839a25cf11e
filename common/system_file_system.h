/*
 * Carries out the FileSystem interface with Linux calls. Open yields the OpenFile that reading,
 * writing, locking and flushing work on until Close, while the path operations need none. Failures
 * come back as a Status naming the path and the operation.
 */
#pragma once
// The real file system: each operation a system call, or the few that make it safe.
#include "common/file_system.h"

namespace kestrine {

class SystemFileSystem : public FileSystem {
 public:
  Result<OpenFile> Open(const std::filesystem::path& path, int flags, mode_t mode = 0666) override;
  // One call, repeated only when a signal interrupts it: the count may fall short, and 0 for a
  // nonzero request means end of file.
  Result<std::size_t> Read(OpenFile& file, void* bytes, std::size_t count) override;
  Result<std::size_t> ReadAt(OpenFile& file, void* bytes, std::size_t count, uint64_t offset) override;
  Result<std::size_t> Write(OpenFile& file, const void* bytes, std::size_t count) override;
  Result<std::size_t> WriteAt(OpenFile& file, const void* bytes, std::size_t count, uint64_t offset) override;
  Status Sync(OpenFile& file, SyncMode mode) override;
  Status Truncate(OpenFile& file, uint64_t size) override;
  // Allocates blocks without changing the file's size. A file system that cannot do so still gives
  // success, so a later write can run out of space.
  Status Reserve(OpenFile& file, uint64_t size) override;
  Result<FileInfo> Info(OpenFile& file) override;
  Status SetPermissions(OpenFile& file, const FileInfo& like) override;
  Status Close(OpenFile& file) override;
  Status TryLock(OpenFile& file, LockMode mode) override;
  Status TryLockByte(OpenFile& file, uint64_t byte, LockMode mode) override;
  // Blocked in the kernel until the holder lets go (common/wait_alarm.h bounds the wait).
  Status WaitLock(OpenFile& file, LockMode mode, Clock& clock, int waitMs) override;
  Status WaitLockByte(OpenFile& file, uint64_t byte, LockMode mode, Clock& clock, int waitMs) override;
  // A missing name is no failure: it gives a default FileInfo.
  Result<FileInfo> PathInfo(const std::filesystem::path& path, bool followLinks) override;
  Result<std::filesystem::path> ReadLink(const std::filesystem::path& path) override;
  Result<std::vector<std::string>> List(const std::filesystem::path& dir) override;
  Status Rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
  Status Remove(const std::filesystem::path& path) override;
  // A rename or removal is sure to outlast a power cut only once its directory is flushed.
  Status SyncDirectory(const std::filesystem::path& dir) override;
};

}  // namespace kestrine
