#pragma once
// How kestrine-admin writes: each changed file is first kept as a dated backup, then
// replaced whole. Two files that change together (a stake leaves a challenge and goes back
// to a bank) are written through the door's step journal, in the order given, so that a
// crash in between is finished by the next call, and the order alone never creates money.
#include <filesystem>
#include <string>
#include <vector>

#include "admin/admin_io.h"
#include "common/file_error.h"

namespace kestrine::admin {

struct FileChange {
  std::filesystem::path file;
  std::string before;  // the bytes read, which the backup keeps
  std::string after;
};

// Backs every changed file up, then writes them in order; says each backup's name. A file
// whose bytes do not change is left alone. No error, or what failed: a backup that cannot be
// made leaves every file as it was.
FileError ApplyChanges(const std::filesystem::path& dir, const std::vector<FileChange>& changes, AdminIo& io);

}  // namespace kestrine::admin
