#include "common/file_replace.h"

#include "common/fd_io.h"
#include "common/regular_file.h"
#include "common/text_file.h"
#include "common/unique_fd.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <optional>
#include <fcntl.h>
#include <signal.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrine {
namespace {

namespace fs = std::filesystem;

// The file a chain of symbolic links ends at (which need not exist yet).
int FollowLinks(fs::path path, fs::path& target) {
  constexpr int kMaxLinks = 40;  // the kernel's own limit
  for (int hops = 0; hops <= kMaxLinks; ++hops) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
      target = path;
      return 0;
    }
    std::error_code error;
    fs::path next = fs::read_symlink(path, error);
    if (error) return error.value();
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  return ELOOP;
}

// A temporary name is "." + the file's name + ".tmp" + the writer's process number + "-" + a
// count, so that a leftover can be told apart and its writer asked after.
std::string TemporaryPrefix(const fs::path& target) { return "." + target.filename().string() + ".tmp"; }

// The writer's process number in a temporary name, or 0 when the name is not one.
pid_t WriterOf(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix)) return 0;
  name.remove_prefix(prefix.size());
  const std::size_t dash = name.find('-');
  if (dash == std::string_view::npos || dash == 0 || dash + 1 == name.size()) return 0;
  if (name.find_first_not_of("0123456789") != dash) return 0;
  if (name.substr(dash + 1).find_first_not_of("0123456789") != std::string_view::npos) return 0;
  pid_t pid = 0;
  if (std::from_chars(name.data(), name.data() + dash, pid).ec != std::errc() || pid <= 0) return 0;
  return pid;
}

// A temporary file beside target, created exclusively so that no other file is ever reused.
int CreateTemporary(const fs::path& target, fs::path& temporary, UniqueFd& fd) {
  static std::atomic<unsigned> counter{0};
  constexpr int kAttempts = 100;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::string name = TemporaryPrefix(target) + std::to_string(::getpid()) + "-" +
                       std::to_string(counter.fetch_add(1));
    temporary = target.parent_path() / name;
    const int opened = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (opened >= 0) {
      fd.reset(opened);
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

int WriteTemporary(int fd, const fs::path& target, std::string_view contents) {
  // The new file keeps the old one's permissions and, where allowed, its owner.
  struct stat old {};
  if (::stat(target.c_str(), &old) == 0) {
    if (::fchmod(fd, old.st_mode & 07777) != 0) return errno;
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
      // Only a privileged process may give a file away; the file then stays the writer's.
    }
  }
  if (int error = WriteAll(fd, contents)) return error;
  if (::fsync(fd) != 0) return errno;
  return 0;
}

void SyncDirectory(const fs::path& dir) {
  UniqueFd fd(::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd) return;
  // The rename has happened; a file system that cannot flush a directory changes nothing.
  (void)::fsync(fd.get());
}

}  // namespace

namespace {

int Replace(const std::filesystem::path& path, std::string_view contents) {
  fs::path target;
  if (int error = FollowLinks(path, target)) return error;
  // A FIFO or a device where the file should be is never replaced (nor is a directory).
  if (int error = RegularOrAbsent(target)) return error;

  fs::path temporary;
  UniqueFd fd;
  if (int error = CreateTemporary(target, temporary, fd)) return error;
  int error = WriteTemporary(fd.get(), target, contents);
  // Closed by hand: on some file systems a failing close is the first sign of a lost write.
  if (::close(fd.release()) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    return error;
  }
  SyncDirectory(target.parent_path());
  return 0;
}

}  // namespace

FileError ReplaceFileContents(const std::filesystem::path& path, std::string_view contents) {
  return FileError{Replace(path, contents), path};
}

fs::path RealPath(const fs::path& path) {
  std::error_code error;
  fs::path real = fs::weakly_canonical(path, error);
  return error ? fs::absolute(path, error) : real;
}

FileError KeepCopyUnlessWholeRecords(const fs::path& file, std::size_t recordSize, const fs::path& backup,
                                     bool& kept) {
  kept = false;
  std::error_code sizeError;
  const std::uintmax_t size = fs::file_size(file, sizeError);
  if (sizeError || size % recordSize == 0) return {};
  FileError error;
  std::optional<std::string> bytes = ReadFileBytes(file, &error);
  if (!bytes) return error;
  if (FileError failed = ReplaceFileContents(backup, *bytes)) return failed;
  kept = true;
  return {};
}

FileError RemoveFileDurably(const fs::path& path) {
  if (::unlink(path.c_str()) != 0) return FileError{errno == ENOENT ? 0 : errno, path};
  SyncDirectory(path.parent_path());
  return {};
}

std::vector<fs::path> RemoveAbandonedTemporaries(const fs::path& path) {
  std::vector<fs::path> removed;
  fs::path target;
  if (FollowLinks(path, target) != 0) return removed;
  const fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  const std::string prefix = TemporaryPrefix(target);
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir, error)) {
    const std::string name = entry.path().filename().string();
    const pid_t writer = WriterOf(name, prefix);
    if (writer == 0) continue;
    // A process that is there, or that is not ours to ask about, may still be writing.
    if (::kill(writer, 0) == 0 || errno != ESRCH) continue;
    struct stat info {};
    if (::lstat(entry.path().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    if (::unlink(entry.path().c_str()) == 0) removed.push_back(entry.path());
  }
  return removed;
}

}  // namespace kestrine
