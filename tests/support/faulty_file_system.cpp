/*
 * Puts each operation overridden here through one gate, Fault, before it can reach the wrapped
 * file system. Fault counts and traces the operation, then throws, returns an error number that
 * the method turns into a failed result, or returns 0, on which the method forwards the call to
 * real_. A plan by number or by operation name wipes the earlier plans, so FailPath has to be
 * called after it when both are wanted.
 */
#include "tests/support/faulty_file_system.h"

#include <algorithm>

namespace kestrine::testing {

namespace fs = std::filesystem;

namespace {

// Makes two spellings of a file comparable: with /g as the working directory, "a/../b" and "/g/b"
// both give /g/b. The normalizing is purely textual, so links are not resolved and the file need
// not exist. If no absolute path can be had, the path is normalized as given.
fs::path Normal(const fs::path& path) {
  std::error_code error;
  fs::path absolute = fs::absolute(path, error);
  return (error ? path : absolute).lexically_normal();
}

}  // namespace

void FaultyFileSystem::FailOperation(int n, int error) {
  // Clear goes first because it zeroes the very fields set next; it also makes n count from this
  // call.
  Clear();
  failAt_ = n;
  failError_ = error;
}

void FaultyFileSystem::StopAt(int n) {
  Clear();
  stopAt_ = n;
}

void FaultyFileSystem::StopWhen(std::string_view operation, const fs::path& path) {
  Clear();
  stopOperation_ = operation;
  stopPath_ = Normal(path);
}

// Leaves the count, the trace and a plan already set in force; a second call replaces the failing
// path.
void FaultyFileSystem::FailPath(const fs::path& path, int error, Touch touch) {
  failingPath_ = Normal(path);
  failingPathError_ = error;
  failingPathTouch_ = touch;
}

void FaultyFileSystem::Clear() {
  count_ = 0;
  // Zero switches a numbered plan off, since count_ is at least 1 when Fault compares it.
  failAt_ = failError_ = stopAt_ = 0;
  stopped_ = reached_ = false;
  failingPath_.reset();
  // An empty name disables StopWhen's plan, so the old stopPath_ can stay: Fault looks at it only
  // when a name is set.
  stopOperation_.clear();
  trace_.clear();
}

bool FaultyFileSystem::OnFailingPath(const fs::path& path) const {
  // Operations on a single path leave the second one empty, and that must match nothing.
  if (!failingPath_ || path.empty()) return false;
  const fs::path normal = Normal(path);
  if (normal == *failingPath_) return true;
  // A temporary made to replace the file lies beside it, named after it.
  if (normal.parent_path() == failingPath_->parent_path() &&
      normal.filename().string().starts_with("." + failingPath_->filename().string() + ".tmp")) {
    // With /g/A.DAT failing, /g/.A.DAT.tmp7 matches here, but the same name in another directory
    // does not.
    return true;
  }
  // A directory stands for everything in it.
  const std::string under = failingPath_->string() + "/";
  // The slash keeps siblings out: with /g/data failing, /g/data/x matches and /g/database does
  // not.
  return normal.string().starts_with(under);
}

int FaultyFileSystem::Fault(std::string_view operation, const fs::path& path, const fs::path& other, bool writes) {
  // Tested before counting, so after StopAt(3) later calls still throw with 3 and the trace ends
  // at the third operation.
  if (stopped_) throw SimulatedKill{count_};
  ++count_;
  // Traced before the outcome is decided, so a failed or stopped operation is listed too.
  trace_.push_back(std::to_string(count_) + " " + std::string(operation) + " " + path.string() +
                   (other.empty() ? "" : " " + other.string()));
  if (count_ == stopAt_ || (!stopOperation_.empty() && operation == stopOperation_ && Normal(path) == stopPath_)) {
    stopped_ = reached_ = true;
    throw SimulatedKill{count_};
  }
  // Comes before the path test, so the numbered plan's error wins when both apply.
  if (count_ == failAt_) {
    reached_ = true;
    return failError_;
  }
  if (failingPathTouch_ == Touch::Writes && !writes) return 0;
  // Either path is enough, so a rename fails whether its source or its target matches.
  if (OnFailingPath(path) || OnFailingPath(other)) return failingPathError_;
  return 0;
}

Result<OpenFile> FaultyFileSystem::Open(const fs::path& path, int flags, mode_t mode) {
  if (int error = Fault("open", path)) return Status::FromErrorNumber(error, path, "open");
  return real_.Open(path, flags, mode);
}

Result<std::size_t> FaultyFileSystem::Read(OpenFile& file, void* bytes, std::size_t count) {
  if (int error = Fault("read", file.path())) return Status::FromErrorNumber(error, file.path(), "read");
  return real_.Read(file, bytes, count);
}

// Shares the name "read" with Read, so StopWhen("read", ...) stops at whichever comes first.
Result<std::size_t> FaultyFileSystem::ReadAt(OpenFile& file, void* bytes, std::size_t count, uint64_t offset) {
  if (int error = Fault("read", file.path())) return Status::FromErrorNumber(error, file.path(), "read");
  return real_.ReadAt(file, bytes, count, offset);
}

// On a fault, 5 bytes become a write of (5 + 1) / 2 = 3. A single byte is not written at all,
// since the formula would give 1 and land the whole request. The partial write goes straight to
// real_, so it is not counted, and its own result is dropped in favour of the planned error.
Result<std::size_t> FaultyFileSystem::Write(OpenFile& file, const void* bytes, std::size_t count) {
  if (int error = Fault("write", file.path(), {}, true)) {
    // Half of it lands, as on a disk that fills up in the middle of a write.
    if (count > 1) (void)real_.Write(file, bytes, (count + 1) / 2);
    return Status::FromErrorNumber(error, file.path(), "write");
  }
  return real_.Write(file, bytes, count);
}

Result<std::size_t> FaultyFileSystem::WriteAt(OpenFile& file, const void* bytes, std::size_t count,
                                              uint64_t offset) {
  if (int error = Fault("write", file.path(), {}, true)) {
    if (count > 1) (void)real_.WriteAt(file, bytes, (count + 1) / 2, offset);
    return Status::FromErrorNumber(error, file.path(), "write");
  }
  return real_.WriteAt(file, bytes, count, offset);
}

Status FaultyFileSystem::Sync(OpenFile& file, SyncMode mode) {
  if (int error = Fault("flush", file.path())) return Status::FromErrorNumber(error, file.path(), "flush");
  return real_.Sync(file, mode);
}

// Not flagged as a write, so a path failing only for Touch::Writes lets it through.
Status FaultyFileSystem::Reserve(OpenFile& file, uint64_t size) {
  if (int error = Fault("make room", file.path())) return Status::FromErrorNumber(error, file.path(), "make room in");
  return real_.Reserve(file, size);
}

Status FaultyFileSystem::Truncate(OpenFile& file, uint64_t size) {
  if (int error = Fault("cut back", file.path())) return Status::FromErrorNumber(error, file.path(), "cut back");
  return real_.Truncate(file, size);
}

Result<FileInfo> FaultyFileSystem::Info(OpenFile& file) {
  if (int error = Fault("look at", file.path())) return Status::FromErrorNumber(error, file.path(), "look at");
  return real_.Info(file);
}

Status FaultyFileSystem::SetPermissions(OpenFile& file, const FileInfo& like) {
  if (int error = Fault("set permissions", file.path())) {
    return Status::FromErrorNumber(error, file.path(), "set permissions");
  }
  return real_.SetPermissions(file, like);
}

Status FaultyFileSystem::Close(OpenFile& file) {
  // A SimulatedKill leaves from this line, before either real close.
  if (int error = Fault("close", file.path())) {
    // The descriptor is gone all the same, as after a close that failed.
    (void)real_.Close(file);
    return Status::FromErrorNumber(error, file.path(), "close");
  }
  return real_.Close(file);
}

Status FaultyFileSystem::TryLock(OpenFile& file, LockMode mode) {
  if (int error = Fault("lock", file.path())) return Status::FromErrorNumber(error, file.path(), "lock");
  return real_.TryLock(file, mode);
}

Status FaultyFileSystem::TryLockByte(OpenFile& file, uint64_t byte, LockMode mode) {
  if (int error = Fault("lock", file.path())) return Status::FromErrorNumber(error, file.path(), "lock");
  return real_.TryLockByte(file, byte, mode);
}

Result<FileInfo> FaultyFileSystem::PathInfo(const fs::path& path, bool followLinks) {
  if (int error = Fault("look at", path)) return Status::FromErrorNumber(error, path, "look at");
  return real_.PathInfo(path, followLinks);
}

Result<fs::path> FaultyFileSystem::ReadLink(const fs::path& path) {
  if (int error = Fault("read the link", path)) return Status::FromErrorNumber(error, path, "read the link");
  return real_.ReadLink(path);
}

Result<std::vector<std::string>> FaultyFileSystem::List(const fs::path& dir) {
  if (int error = Fault("list", dir)) return Status::FromErrorNumber(error, dir, "list");
  return real_.List(dir);
}

Status FaultyFileSystem::Rename(const fs::path& from, const fs::path& to) {
  // The error names the target, even when the source was the path that matched.
  if (int error = Fault("rename", from, to, true)) return Status::FromErrorNumber(error, to, "rename");
  return real_.Rename(from, to);
}

Status FaultyFileSystem::Remove(const fs::path& path) {
  if (int error = Fault("remove", path)) return Status::FromErrorNumber(error, path, "remove");
  return real_.Remove(path);
}

Status FaultyFileSystem::SyncDirectory(const fs::path& dir) {
  if (int error = Fault("flush the directory", dir)) return Status::FromErrorNumber(error, dir, "flush the directory");
  return real_.SyncDirectory(dir);
}

}  // namespace kestrine::testing
