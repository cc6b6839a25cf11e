#pragma once
// The real file system with faults put in where a test says: the nth operation fails with a
// chosen error number, or every operation on a path does, or the program stops at the nth
// as a kill would stop it. Each operation is counted, so a sweep can fail every one of a
// step's operations in turn.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/file_system.h"
#include "tests/support/real_files.h"

namespace kestrine::testing {

// Thrown where a kill would have stopped the program: nothing after it runs but the
// unwinding, which may only release what a kill releases too (descriptors and their locks).
struct SimulatedKill {
  int operation;  // the count of the operation that did not happen
};

class FaultyFileSystem : public FileSystem {
 public:
  explicit FaultyFileSystem(FileSystem& real = RealFiles()) : real_(real) {}

  // Counting from the next operation as 1: the nth fails with error (a write puts half its
  // bytes first, as a disk that fills up in the middle does); the others are made.
  void FailOperation(int n, int error);
  // The nth operation is not made: SimulatedKill is thrown instead, and at every operation
  // after it.
  void StopAt(int n);
  // The same at the first operation of that name ("remove", "write", ...) on the file at path.
  void StopWhen(std::string_view operation, const std::filesystem::path& path);
  // Which operations on a failing path fail.
  enum class Touch {
    Everything,
    Writes,  // only what puts bytes or names in place (write, rename), as on a full disk
  };
  // The operations on the file at path, on a file opened by that name and on the temporary
  // copies made to replace it, fail with error; a directory stands for everything in it.
  void FailPath(const std::filesystem::path& path, int error, Touch touch = Touch::Everything);
  // No faults from now on; the count starts again.
  void Clear();

  // Operations counted since the last FailOperation, StopAt or Clear.
  int operations() const { return count_; }
  // Whether a fault planned by number has been reached.
  bool reached() const { return reached_; }
  // The operations counted, one line each ("3 write /x/kestchal.pok"), for a failure's report.
  const std::vector<std::string>& trace() const { return trace_; }

  Result<OpenFile> Open(const std::filesystem::path& path, int flags, mode_t mode = 0666) override;
  Result<std::size_t> Read(OpenFile& file, void* bytes, std::size_t count) override;
  Result<std::size_t> ReadAt(OpenFile& file, void* bytes, std::size_t count, uint64_t offset) override;
  Result<std::size_t> Write(OpenFile& file, const void* bytes, std::size_t count) override;
  Result<std::size_t> WriteAt(OpenFile& file, const void* bytes, std::size_t count, uint64_t offset) override;
  Status Sync(OpenFile& file, SyncMode mode) override;
  Status Truncate(OpenFile& file, uint64_t size) override;
  Status Reserve(OpenFile& file, uint64_t size) override;
  Result<FileInfo> Info(OpenFile& file) override;
  Status SetPermissions(OpenFile& file, const FileInfo& like) override;
  Status Close(OpenFile& file) override;
  Status TryLock(OpenFile& file, LockMode mode) override;
  Status TryLockByte(OpenFile& file, uint64_t byte, LockMode mode) override;
  Result<FileInfo> PathInfo(const std::filesystem::path& path, bool followLinks) override;
  Result<std::filesystem::path> ReadLink(const std::filesystem::path& path) override;
  Result<std::vector<std::string>> List(const std::filesystem::path& dir) override;
  Status Rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
  Status Remove(const std::filesystem::path& path) override;
  Status SyncDirectory(const std::filesystem::path& dir) override;

 private:
  // Counts the operation and says whether it fails: the error number, or 0 to make it.
  int Fault(std::string_view operation, const std::filesystem::path& path, const std::filesystem::path& other = {},
            bool writes = false);
  bool OnFailingPath(const std::filesystem::path& path) const;

  FileSystem& real_;
  int count_ = 0;
  int failAt_ = 0;
  int failError_ = 0;
  int stopAt_ = 0;
  std::string stopOperation_;
  std::filesystem::path stopPath_;
  bool stopped_ = false;
  bool reached_ = false;
  std::optional<std::filesystem::path> failingPath_;
  int failingPathError_ = 0;
  Touch failingPathTouch_ = Touch::Everything;
  std::vector<std::string> trace_;
};

}  // namespace kestrine::testing
