/*
 * Keeps the bytes a change is about to replace, in a dated copy beside the file.
 */
#include "admin/backups.h"

#include <string>

#include "common/dated_names.h"
#include "common/file_replace.h"

namespace kestrine::admin {

namespace fs = std::filesystem;

fs::path DatedBackupPath(FileSystem& files, const fs::path& file, const DateTime& when) {
  const fs::path real = RealPath(file);
  return FreeDatedName(files, real.parent_path(), real.filename().string() + ".", ".bak", when);
}

Result<fs::path> KeepDatedBackup(FileSystem& files, const fs::path& file, std::string_view bytes,
                                 const DateTime& when) {
  fs::path kept = DatedBackupPath(files, file, when);
  // The copy is made from the caller's bytes, not by reading the file again. A path comes back
  // only after the write succeeded.
  if (Status written = ReplaceFileContents(files, kept, bytes); !written.ok()) return written;
  return kept;
}

}  // namespace kestrine::admin
