#include "common/system_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "common/wait_alarm.h"

namespace kestrine {

namespace {

FileKind KindOf(mode_t mode) {
  if (S_ISREG(mode)) return FileKind::Regular;
  if (S_ISDIR(mode)) return FileKind::Directory;
  if (S_ISLNK(mode)) return FileKind::Link;
  return FileKind::Other;
}

FileInfo InfoOf(const struct stat& info) {
  return {KindOf(info.st_mode), static_cast<uint64_t>(info.st_size), info.st_mode & 07777, info.st_uid, info.st_gid,
          info.st_dev, info.st_ino, info.st_mtim, info.st_ctim};
}

// 0 for a regular file; otherwise why it cannot be a data file.
int KindError(mode_t mode) {
  if (S_ISREG(mode)) return 0;
  return S_ISDIR(mode) ? EISDIR : kNotRegularFile;
}

Status Failed(const std::filesystem::path& path, std::string_view operation) {
  return Status::FromErrorNumber(errno, path, operation);
}

template <class Call>
ssize_t Retrying(Call call) {
  ssize_t done;
  do {
    done = call();
  } while (done < 0 && errno == EINTR);
  return done;
}

}  // namespace

Result<OpenFile> SystemFileSystem::Open(const std::filesystem::path& path, int flags, mode_t mode) {
  // Looked at before opening: opening a device can itself act (a modem's DTR, a tape).
  struct stat before {};
  if (::stat(path.c_str(), &before) == 0) {
    if (int error = KindError(before.st_mode)) return Status::FromErrorNumber(error, path, "open");
  } else if (errno != ENOENT || (flags & O_CREAT) == 0) {
    return Failed(path, "open");
  }
  const int opened = static_cast<int>(
      Retrying([&] { return ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode); }));
  if (opened < 0) return Failed(path, "open");
  UniqueFd fd(opened);
  // And again on what was opened, which may have been swapped in meanwhile.
  struct stat after {};
  if (::fstat(opened, &after) != 0) return Failed(path, "open");
  if (int error = KindError(after.st_mode)) return Status::FromErrorNumber(error, path, "open");
  if (::fcntl(opened, F_SETFL, ::fcntl(opened, F_GETFL) & ~O_NONBLOCK) != 0) return Failed(path, "open");
  return OpenFile(std::move(fd), path);
}

Result<std::size_t> SystemFileSystem::Read(OpenFile& file, void* bytes, std::size_t count) {
  const ssize_t got = Retrying([&] { return ::read(file.fd(), bytes, count); });
  if (got < 0) return Failed(file.path(), "read");
  return static_cast<std::size_t>(got);
}

Result<std::size_t> SystemFileSystem::ReadAt(OpenFile& file, void* bytes, std::size_t count, uint64_t offset) {
  const ssize_t got = Retrying([&] { return ::pread(file.fd(), bytes, count, static_cast<off_t>(offset)); });
  if (got < 0) return Failed(file.path(), "read");
  return static_cast<std::size_t>(got);
}

Result<std::size_t> SystemFileSystem::Write(OpenFile& file, const void* bytes, std::size_t count) {
  const ssize_t put = Retrying([&] { return ::write(file.fd(), bytes, count); });
  if (put < 0) return Failed(file.path(), "write");
  return static_cast<std::size_t>(put);
}

Result<std::size_t> SystemFileSystem::WriteAt(OpenFile& file, const void* bytes, std::size_t count,
                                              uint64_t offset) {
  const ssize_t put = Retrying([&] { return ::pwrite(file.fd(), bytes, count, static_cast<off_t>(offset)); });
  if (put < 0) return Failed(file.path(), "write");
  return static_cast<std::size_t>(put);
}

Status SystemFileSystem::Sync(OpenFile& file, SyncMode mode) {
  const int synced = mode == SyncMode::Data ? ::fdatasync(file.fd()) : ::fsync(file.fd());
  if (synced != 0) return Failed(file.path(), "flush");
  return {};
}

Status SystemFileSystem::Reserve(OpenFile& file, uint64_t size) {
  if (Retrying([&] { return ::fallocate(file.fd(), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)); }) != 0) {
    if (errno == EOPNOTSUPP || errno == ENOSYS) return {};
    return Failed(file.path(), "make room in");
  }
  return {};
}

Status SystemFileSystem::Truncate(OpenFile& file, uint64_t size) {
  if (Retrying([&] { return ::ftruncate(file.fd(), static_cast<off_t>(size)); }) != 0) {
    return Failed(file.path(), "cut back");
  }
  return {};
}

Result<FileInfo> SystemFileSystem::Info(OpenFile& file) {
  struct stat info {};
  if (::fstat(file.fd(), &info) != 0) return Failed(file.path(), "look at");
  return InfoOf(info);
}

Status SystemFileSystem::SetPermissions(OpenFile& file, const FileInfo& like) {
  if (::fchmod(file.fd(), like.permissions) != 0) return Failed(file.path(), "set permissions");
  if (::fchown(file.fd(), like.owner, like.group) != 0 && errno != EPERM) return Failed(file.path(), "set owner");
  return {};
}

Status SystemFileSystem::Close(OpenFile& file) {
  if (!file) return {};
  // Closed once even when interrupted: Linux has freed the number by then.
  if (::close(file.Release()) != 0 && errno != EINTR) return Failed(file.path(), "close");
  return {};
}

Status SystemFileSystem::TryLock(OpenFile& file, LockMode mode) {
  const int operation = (mode == LockMode::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB;
  if (Retrying([&] { return ::flock(file.fd(), operation); }) == 0) return {};
  if (errno == EWOULDBLOCK) return Status::Failure(StatusCode::Busy, errno, file.path(), "lock");
  return Failed(file.path(), "lock");
}

namespace {

struct flock ByteRange(uint64_t byte, LockMode mode) {
  struct flock range {};
  range.l_type = mode == LockMode::Shared ? F_RDLCK : F_WRLCK;
  range.l_whence = SEEK_SET;
  range.l_start = static_cast<off_t>(byte);
  range.l_len = 1;
  return range;
}

// A lock that a try found taken (tried), waited for with block, the call that blocks until it
// is had: the waiter sleeps in the kernel and the release itself wakes it, where trying again
// every so often would leave the lock idle between the release and the next try. The locks
// keep their kinds, flock for the whole file and byte locks of the open file description:
// an older door on another node takes them so, and locks of different kinds do not exclude
// each other. Busy when the wait runs out, with the error a try gives, so that it reads as
// it always did. Another signal (a hang-up) only interrupts the call, which goes on waiting:
// the call that ends still needs the lock for its save. Without a timer the lock is tried
// again on the clock instead.
template <class Block, class Retry>
Status WaitInKernel(Status tried, OpenFile& file, int waitMs, Block block, Retry retry) {
  if (tried.code() != StatusCode::Busy || waitMs <= 0) return tried;
  WaitAlarm alarm(waitMs);
  if (!alarm.armed()) return retry();
  for (;;) {
    if (block() == 0) return {};
    if (errno != EINTR) return Failed(file.path(), "lock");
    if (alarm.Passed()) return tried;
  }
}

}  // namespace

Status SystemFileSystem::TryLockByte(OpenFile& file, uint64_t byte, LockMode mode) {
  struct flock range = ByteRange(byte, mode);
  if (Retrying([&] { return ::fcntl(file.fd(), F_OFD_SETLK, &range); }) == 0) return {};
  if (errno == EAGAIN || errno == EACCES) return Status::Failure(StatusCode::Busy, errno, file.path(), "lock");
  return Failed(file.path(), "lock");
}

Status SystemFileSystem::WaitLock(OpenFile& file, LockMode mode, Clock& clock, int waitMs) {
  const int operation = mode == LockMode::Shared ? LOCK_SH : LOCK_EX;
  return WaitInKernel(TryLock(file, mode), file, waitMs, [&] { return ::flock(file.fd(), operation); },
                      [&] { return FileSystem::WaitLock(file, mode, clock, waitMs); });
}

Status SystemFileSystem::WaitLockByte(OpenFile& file, uint64_t byte, LockMode mode, Clock& clock, int waitMs) {
  struct flock range = ByteRange(byte, mode);
  return WaitInKernel(TryLockByte(file, byte, mode), file, waitMs,
                      [&] { return ::fcntl(file.fd(), F_OFD_SETLKW, &range); },
                      [&] { return FileSystem::WaitLockByte(file, byte, mode, clock, waitMs); });
}

Result<FileInfo> SystemFileSystem::PathInfo(const std::filesystem::path& path, bool followLinks) {
  struct stat info {};
  const int looked = followLinks ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info);
  if (looked == 0) return InfoOf(info);
  if (errno == ENOENT) return FileInfo{};
  return Failed(path, "look at");
}

Result<std::filesystem::path> SystemFileSystem::ReadLink(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::path target = std::filesystem::read_symlink(path, error);
  if (error) return Status::FromErrorNumber(error.value(), path, "read the link");
  return target;
}

Result<std::vector<std::string>> SystemFileSystem::List(const std::filesystem::path& dir) {
  DIR* opened = ::opendir(dir.empty() ? "." : dir.c_str());
  if (opened == nullptr) return Failed(dir, "list");
  std::vector<std::string> names;
  errno = 0;
  while (const dirent* entry = ::readdir(opened)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
    errno = 0;
  }
  const int error = errno;
  ::closedir(opened);
  if (error != 0) return Status::FromErrorNumber(error, dir, "list");
  return names;
}

Status SystemFileSystem::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) return Failed(to, "rename");
  return {};
}

Status SystemFileSystem::Remove(const std::filesystem::path& path) {
  if (::unlink(path.c_str()) != 0) return Failed(path, "remove");
  return {};
}

Status SystemFileSystem::SyncDirectory(const std::filesystem::path& dir) {
  const std::filesystem::path where = dir.empty() ? std::filesystem::path(".") : dir;
  UniqueFd fd(static_cast<int>(Retrying([&] { return ::open(where.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); })));
  if (!fd) return Failed(where, "flush the directory");
  if (::fsync(fd.get()) != 0) return Failed(where, "flush the directory");
  return {};
}

}  // namespace kestrine
