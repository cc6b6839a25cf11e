#include "common/damaged_copy.h"

#include "common/dated_names.h"
#include "common/file_io.h"
#include "common/file_replace.h"

namespace kestrine {

namespace fs = std::filesystem;

fs::path DatedCopyPath(FileSystem& files, const fs::path& firstCopy, const DateTime& when) {
  // KESTUSER.BAK: the stem, the minute, and the backup's extension as it is spelt.
  return FreeDatedName(files, firstCopy.parent_path(), firstCopy.stem().string() + ".",
                       firstCopy.extension().string(), when);
}

Result<std::optional<fs::path>> KeepCopyUnlessWholeRecords(FileSystem& files, const fs::path& file,
                                                          std::size_t recordSize,
                                                          const std::function<fs::path()>& firstCopyName,
                                                          const DateTime& when) {
  Result<FileInfo> info = files.PathInfo(file, true);
  if (!info.ok()) return info.status();
  if (info->kind != FileKind::Regular || info->size % recordSize == 0) return std::optional<fs::path>();
  Result<std::string> bytes = ReadFileBytes(files, file);
  if (!bytes.ok()) return bytes.status();
  const fs::path firstCopy = firstCopyName();
  // Only a regular file of the first name is an earlier copy, to be kept; a link there (to
  // whatever file) is replaced, and a directory refuses the copy.
  Result<FileInfo> there = files.PathInfo(firstCopy, false);
  if (!there.ok()) return there.status();
  const fs::path copy = there->kind == FileKind::Regular ? DatedCopyPath(files, firstCopy, when) : firstCopy;
  if (Status written = WriteNewFile(files, copy, *bytes, firstCopy, *info); !written.ok()) return written;
  return std::optional<fs::path>(copy);
}

}  // namespace kestrine
