#include "admin/backups.h"

#include <cstdio>
#include <string>

#include "common/file_io.h"
#include "common/file_replace.h"

namespace kestrine::admin {

namespace fs = std::filesystem;

fs::path DatedBackupPath(FileSystem& files, const fs::path& file, const DateTime& when) {
  const fs::path real = RealPath(file);
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d-%02d%02d", when.year, when.month, when.day, when.hour,
                when.minute);
  const std::string base = real.filename().string() + "." + stamp;
  fs::path candidate = real.parent_path() / (base + ".bak");
  // A name that cannot be looked at is taken as used, and the next one tried; past the last
  // one tried, the write of the backup itself tells what is wrong with the directory.
  constexpr int kMostTried = 10000;
  for (int further = 2; further <= kMostTried; ++further) {
    Result<bool> free = NothingThere(files, candidate);
    if (free.ok() && *free) break;
    candidate = real.parent_path() / (base + "-" + std::to_string(further) + ".bak");
  }
  return candidate;
}

Result<fs::path> KeepDatedBackup(FileSystem& files, const fs::path& file, std::string_view bytes,
                                 const DateTime& when) {
  fs::path kept = DatedBackupPath(files, file, when);
  if (Status written = ReplaceFileContents(files, kept, bytes); !written.ok()) return written;
  return kept;
}

}  // namespace kestrine::admin
