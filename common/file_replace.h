#pragma once
// Data files belong to the sysop and the players: a file is replaced whole or not at all.
#include <filesystem>
#include <string_view>

namespace kestrine {

// Writes contents to a temporary file beside the file's real location (a symbolic link is
// followed and stays a link), flushes it to disk and renames it over the file. Returns 0, or
// the system's error number when it failed; the old file is then untouched. A name that is
// there but is no regular file is refused (common/regular_file.h).
int ReplaceFileContents(const std::filesystem::path& path, std::string_view contents);

}  // namespace kestrine
