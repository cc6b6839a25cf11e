#pragma once
// How kestrine-admin writes: each changed file is first kept as a dated backup, then
// replaced whole. Two files that change together (a stake leaves a challenge and goes back
// to a bank) are written as one step through the door's step journal, in the order given:
// a crash in between is finished by the next call, a failing write puts back what was
// written, and the order alone never creates money.
#include <filesystem>
#include <string>
#include <vector>

#include "admin/admin_io.h"
#include "common/file_system.h"

namespace kestrine::admin {

struct FileChange {
  std::filesystem::path file;
  std::string before;  // the bytes read, which the backup keeps
  std::string after;
  bool absent = false;  // there is no file yet: it is made, with nothing to back up
};

// Backs every changed file up, then writes them in order; says each backup's name. A file
// whose bytes do not change is left alone. On a failure every file is as it was read (or,
// when even that could not be written at once, the journal says so and stays to have the
// next call or run put them back, which the error stream tells).
Status ApplyChanges(const std::filesystem::path& dir, const std::vector<FileChange>& changes, AdminIo& io);

}  // namespace kestrine::admin
