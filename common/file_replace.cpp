#include "common/file_replace.h"

#include <algorithm>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <string>
#include <string_view>

#include "common/file_io.h"

namespace kestrine {
namespace {

namespace fs = std::filesystem;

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
Result<OpenFile> CreateTemporary(FileSystem& files, const fs::path& target) {
  static std::atomic<unsigned> counter{0};
  constexpr int kAttempts = 100;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const std::string name =
        TemporaryPrefix(target) + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
    Result<OpenFile> file = files.Open(target.parent_path() / name, O_WRONLY | O_CREAT | O_EXCL);
    if (file.ok() || file.status().errorNumber() != EEXIST) return file;
  }
  return Status::FromErrorNumber(EEXIST, target, "create a new copy");
}

Status WriteTemporary(FileSystem& files, OpenFile& file, const fs::path& target, std::string_view contents) {
  // The new file keeps the old one's permissions and, where allowed, its owner.
  Result<FileInfo> old = files.PathInfo(target, true);
  if (!old.ok()) return old.status();
  if (old->kind == FileKind::Regular) {
    if (Status set = files.SetPermissions(file, *old); !set.ok()) return set;
  }
  if (Status written = WriteAll(files, file, contents); !written.ok()) return written;
  return files.Sync(file, SyncMode::Everything);
}

// Removes a temporary that was never the data file; a leftover of it is removed by the next
// call.
void RemoveUnused(FileSystem& files, OpenFile& file) {
  const fs::path path = file.path();
  (void)files.Close(file);
  (void)files.Remove(path);
}

Status Replace(FileSystem& files, const fs::path& path, std::string_view contents, ReadyTemporary* ready) {
  Result<fs::path> target = FollowLinks(files, path);
  if (!target.ok()) return target.status();
  // A FIFO or a device where the file should be is never replaced (nor is a directory).
  Result<FileInfo> there = files.PathInfo(*target, true);
  if (!there.ok()) return there.status();
  if (there->kind == FileKind::Directory) return Status::FromErrorNumber(EISDIR, *target, "replace");
  if (there->kind == FileKind::Other) return Status::FromErrorNumber(kNotRegularFile, *target, "replace");

  // A temporary made ahead for the file as it lay then serves only if the file still does.
  const bool readyFits = ready != nullptr && ready->file && ready->target == *target;
  if (ready != nullptr && ready->file && !readyFits) RemoveUnused(files, ready->file);
  Result<OpenFile> temporary = readyFits ? Result<OpenFile>(std::move(ready->file)) : CreateTemporary(files, *target);
  if (!temporary.ok()) return temporary.status();
  const fs::path temporaryPath = temporary->path();
  Status done = WriteTemporary(files, *temporary, *target, contents);
  // Closed by hand: on some file systems a failing close is the first sign of a lost write.
  if (Status closed = files.Close(*temporary); done.ok()) done = closed;
  if (done.ok()) done = files.Rename(temporaryPath, *target);
  if (!done.ok()) {
    // The temporary was never the data file; a leftover of it is removed by the next call.
    (void)files.Remove(temporaryPath);
    return done;
  }
  // The rename has happened and the data was flushed before it: only the name's survival of a
  // crash of the machine now depends on the directory, and a file system that cannot flush
  // one changes nothing of what every reader sees. Telling a failure here would be untrue.
  (void)files.SyncDirectory(target->parent_path());
  return {};
}

}  // namespace

Result<fs::path> FollowLinks(FileSystem& files, const fs::path& path) {
  constexpr int kMaxLinks = 40;  // the kernel's own limit
  fs::path at = path;
  for (int hops = 0; hops <= kMaxLinks; ++hops) {
    Result<FileInfo> info = files.PathInfo(at, false);
    if (!info.ok()) return info.status();
    if (info->kind != FileKind::Link) return at;
    Result<fs::path> next = files.ReadLink(at);
    if (!next.ok()) return next.status();
    at = next->is_absolute() ? *next : at.parent_path() / *next;
  }
  return Status::FromErrorNumber(ELOOP, path, "follow the link");
}

Status ReplaceFileContents(FileSystem& files, const fs::path& path, std::string_view contents) {
  Status replaced = Replace(files, path, contents, nullptr);
  return replaced.ok() ? replaced : replaced.About(path, replaced.operation());
}

Result<ReadyTemporary> MakeReadyTemporary(FileSystem& files, const fs::path& path, uint64_t size) {
  Result<fs::path> target = FollowLinks(files, path);
  if (!target.ok()) return target.status();
  Result<OpenFile> temporary = CreateTemporary(files, *target);
  if (!temporary.ok()) return temporary.status();
  if (Status room = files.Reserve(*temporary, size); !room.ok()) {
    RemoveUnused(files, *temporary);
    return room;
  }
  return ReadyTemporary{std::move(*temporary), std::move(*target)};
}

Status ReplaceFileContents(FileSystem& files, const fs::path& path, std::string_view contents, ReadyTemporary& ready) {
  Status replaced = Replace(files, path, contents, &ready);
  return replaced.ok() ? replaced : replaced.About(path, replaced.operation());
}

void DiscardReadyTemporary(FileSystem& files, ReadyTemporary& ready) {
  if (ready.file) RemoveUnused(files, ready.file);
}

fs::path RealPath(const fs::path& path) {
  // A file that is there is named by the kernel itself: three calls, where walking the path
  // looks at every one of its directories. Every take of the files' lock asks this.
  const int fd = ::open(path.c_str(), O_PATH | O_CLOEXEC);
  if (fd >= 0) {
    char target[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = ::readlink(link.c_str(), target, sizeof target);
    ::close(fd);
    const std::string_view named(target, length > 0 ? static_cast<std::size_t>(length) : 0);
    // Not when the name does not fit, lies outside this process's root, or was removed
    // meanwhile: those are walked as before.
    if (length > 0 && static_cast<std::size_t>(length) < sizeof target && named.front() == '/' &&
        !named.ends_with(" (deleted)")) {
      return fs::path(std::string(named));
    }
  }
  std::error_code error;
  fs::path real = fs::weakly_canonical(path, error);
  return error ? fs::absolute(path, error) : real;
}

Status WriteNewFile(FileSystem& files, const fs::path& path, std::string_view contents, const fs::path& namedFor,
                    const FileInfo& like) {
  Result<OpenFile> temporary = CreateTemporary(files, path.parent_path() / namedFor.filename());
  if (!temporary.ok()) return temporary.status().About(path, temporary.status().operation());
  const fs::path temporaryPath = temporary->path();
  Status done = files.SetPermissions(*temporary, like);
  if (done.ok()) done = WriteAll(files, *temporary, contents);
  if (done.ok()) done = files.Sync(*temporary, SyncMode::Everything);
  if (Status closed = files.Close(*temporary); done.ok()) done = closed;
  // rename(2) replaces a link of the name, never what it leads to.
  if (done.ok()) done = files.Rename(temporaryPath, path);
  if (!done.ok()) {
    (void)files.Remove(temporaryPath);
    return done.About(path, done.operation());
  }
  (void)files.SyncDirectory(path.parent_path());
  return {};
}

Status RemoveFileDurably(FileSystem& files, const fs::path& path) {
  Status removed = files.Remove(path);
  if (removed.code() == StatusCode::NotFound) return {};
  if (!removed.ok()) return removed;
  // As after a replacement: the name is gone for every reader whatever the directory says.
  (void)files.SyncDirectory(path.parent_path());
  return {};
}

std::vector<fs::path> RemoveAbandonedTemporaries(FileSystem& files, const std::vector<fs::path>& paths) {
  // Each real directory is listed once, for the temporaries of every file that lies in it.
  std::vector<std::pair<fs::path, std::vector<std::string>>> prefixesByDir;
  for (const fs::path& path : paths) {
    Result<fs::path> target = FollowLinks(files, path);
    if (!target.ok()) continue;
    const fs::path dir = target->parent_path().empty() ? fs::path(".") : target->parent_path();
    auto there = std::find_if(prefixesByDir.begin(), prefixesByDir.end(), [&](const auto& entry) { return entry.first == dir; });
    if (there == prefixesByDir.end()) there = prefixesByDir.insert(prefixesByDir.end(), {dir, {}});
    there->second.push_back(TemporaryPrefix(*target));
  }
  std::vector<fs::path> removed;
  for (const auto& [dir, prefixes] : prefixesByDir) {
    Result<std::vector<std::string>> names = files.List(dir);
    if (!names.ok()) continue;
    for (const std::string& name : *names) {
      pid_t writer = 0;
      for (const std::string& prefix : prefixes) {
        if ((writer = WriterOf(name, prefix)) != 0) break;
      }
      if (writer == 0) continue;
      // A process that is there, or that is not ours to ask about, may still be writing.
      if (::kill(writer, 0) == 0 || errno != ESRCH) continue;
      const fs::path leftover = dir / name;
      Result<FileInfo> info = files.PathInfo(leftover, false);
      if (!info.ok() || info->kind != FileKind::Regular) continue;
      if (files.Remove(leftover).ok()) removed.push_back(leftover);
    }
  }
  return removed;
}

}  // namespace kestrine
