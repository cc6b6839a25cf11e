#pragma once
// Every change keeps the file it replaces: a copy beside the file's real location, named
// after it and the minute of the change, as KESTUSER.DAT.2026-12-22-1148.bak. A copy made
// in the same minute takes a further number (…-1148-2.bak), so no older one is overwritten.
#include <filesystem>
#include <string_view>

#include "common/clock.h"
#include "common/file_system.h"

namespace kestrine::admin {

// The name the next backup of file would take at that moment.
std::filesystem::path DatedBackupPath(FileSystem& files, const std::filesystem::path& file, const DateTime& when);

// Writes bytes (the file as it was read) to DatedBackupPath, and says where; on a failure the
// file must not be changed.
Result<std::filesystem::path> KeepDatedBackup(FileSystem& files, const std::filesystem::path& file,
                                              std::string_view bytes, const DateTime& when);

}  // namespace kestrine::admin
