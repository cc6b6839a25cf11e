#include "common/damaged_copy.h"

#include <cstdio>
#include <string>

#include "common/file_io.h"
#include "common/file_replace.h"

namespace kestrine {

namespace fs = std::filesystem;

fs::path DatedCopyPath(FileSystem& files, const fs::path& firstCopy, const DateTime& when) {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d-%02d%02d", when.year, when.month, when.day, when.hour,
                when.minute);
  // KESTUSER.BAK: the stem, the minute, and the backup's extension as it is spelt.
  const std::string base = firstCopy.stem().string() + "." + stamp;
  const std::string extension = firstCopy.extension().string();
  fs::path candidate = firstCopy.parent_path() / (base + extension);
  // A name that cannot be looked at counts as taken; past the last one tried, the write itself
  // tells what is wrong with the directory.
  constexpr int kMostTried = 10000;
  for (int further = 2; further <= kMostTried; ++further) {
    Result<bool> free = NothingThere(files, candidate);
    if (free.ok() && *free) break;
    candidate = firstCopy.parent_path() / (base + "-" + std::to_string(further) + extension);
  }
  return candidate;
}

Result<std::optional<fs::path>> KeepCopyUnlessWholeRecords(FileSystem& files, const fs::path& file,
                                                          std::size_t recordSize, const fs::path& firstCopy,
                                                          const DateTime& when) {
  Result<FileInfo> info = files.PathInfo(file, true);
  if (!info.ok()) return info.status();
  if (info->kind != FileKind::Regular || info->size % recordSize == 0) return std::optional<fs::path>();
  Result<std::string> bytes = ReadFileBytes(files, file);
  if (!bytes.ok()) return bytes.status();
  // Only a regular file of the first name is an earlier copy, to be kept; a link there (to
  // whatever file) is replaced, and a directory refuses the copy.
  Result<FileInfo> there = files.PathInfo(firstCopy, false);
  if (!there.ok()) return there.status();
  const fs::path copy = there->kind == FileKind::Regular ? DatedCopyPath(files, firstCopy, when) : firstCopy;
  if (Status written = WriteNewFile(files, copy, *bytes, firstCopy, *info); !written.ok()) return written;
  return std::optional<fs::path>(copy);
}

}  // namespace kestrine
