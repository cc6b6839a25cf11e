/*
 * Wraps the file system's single reads and writes in loops that advance by the count each call
 * returns. A failure is passed on at once, and bytes already moved by then stay moved.
 */
#include "common/file_io.h"

#include <fcntl.h>

#include <cerrno>

namespace kestrine {

Status WriteAll(FileSystem& files, OpenFile& file, std::string_view bytes) {
  while (!bytes.empty()) {
    Result<std::size_t> put = files.Write(file, bytes.data(), bytes.size());
    if (!put.ok()) return put.status();
    // Without this, a write that takes nothing would repeat forever.
    if (*put == 0) return Status::FromErrorNumber(EIO, file.path(), "write");
    bytes.remove_prefix(*put);
  }
  return {};
}

Status WriteAllAt(FileSystem& files, OpenFile& file, std::string_view bytes, uint64_t offset) {
  while (!bytes.empty()) {
    Result<std::size_t> put = files.WriteAt(file, bytes.data(), bytes.size(), offset);
    if (!put.ok()) return put.status();
    if (*put == 0) return Status::FromErrorNumber(EIO, file.path(), "write");
    bytes.remove_prefix(*put);
    // Bytes and offset advance together: if 60 of 100 bytes go in at 500, the other 40 go to 560.
    offset += *put;
  }
  return {};
}

Status ReadAllAt(FileSystem& files, OpenFile& file, void* bytes, std::size_t count, uint64_t offset) {
  auto* next = static_cast<unsigned char*>(bytes);
  // A count of 0 succeeds without touching the file, even with an offset past its end.
  while (count > 0) {
    Result<std::size_t> got = files.ReadAt(file, next, count, offset);
    if (!got.ok()) return got.status();
    // The file ends before the bytes asked for.
    if (*got == 0) return Status::Failure(StatusCode::Damaged, EIO, file.path(), "read");
    next += *got;
    count -= *got;
    offset += *got;
  }
  return {};
}

Result<std::string> ReadToEnd(FileSystem& files, OpenFile& file) {
  std::string contents;
  char buffer[8192];
  for (;;) {
    Result<std::size_t> got = files.Read(file, buffer, sizeof buffer);
    if (!got.ok()) return got.status();
    // A short read is not taken for the end; only a read of 0 bytes is. An empty file gives an
    // empty string.
    if (*got == 0) return contents;
    contents.append(buffer, *got);
  }
}

Result<std::string> ReadFileBytes(FileSystem& files, const std::filesystem::path& path) {
  Result<OpenFile> file = files.Open(path, O_RDONLY);
  if (!file.ok()) return file.status();
  return ReadToEnd(files, *file);
}

// A failed lookup comes back as a status, so it is not mistaken for an absent file.
Result<bool> NothingThere(FileSystem& files, const std::filesystem::path& path) {
  Result<FileInfo> info = files.PathInfo(path, false);
  if (!info.ok()) return info.status();
  return info->kind == FileKind::Missing;
}

}  // namespace kestrine
