/*
 * Picks an unused dated name beside the real file and writes the given bytes there.
 */
#include "admin/backups.h"

#include <cstdio>
#include <string>
#include <system_error>

#include "common/file_replace.h"

namespace kestrine::admin {

namespace fs = std::filesystem;

fs::path DatedBackupPath(const fs::path& file, const DateTime& when) {
  const fs::path real = RealPath(file);
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d-%02d%02d", when.year, when.month, when.day, when.hour,
                when.minute);
  const std::string base = real.filename().string() + "." + stamp;
  fs::path candidate = real.parent_path() / (base + ".bak");
  std::error_code ignored;
  // symlink_status does not follow links, so a link whose target is gone still counts as a taken
  // name. The first copy has no number, the next is -2, then -3.
  for (int further = 2; fs::symlink_status(candidate, ignored).type() != fs::file_type::not_found; ++further) {
    candidate = real.parent_path() / (base + "-" + std::to_string(further) + ".bak");
  }
  return candidate;
}

FileError KeepDatedBackup(const fs::path& file, std::string_view bytes, const DateTime& when, fs::path& kept) {
  // Set before the write, so kept names the path tried even when the write fails.
  kept = DatedBackupPath(file, when);
  return ReplaceFileContents(kept, bytes);
}

}  // namespace kestrine::admin
