#pragma once
// What `check` says of a challenge step's journal, and of the journals set aside: only what the
// next call, or a repair, will do with them.
#include <filesystem>
#include <vector>

#include "admin/finding.h"
#include "common/file_system.h"

namespace kestrine::admin {

// The journal in dir's journal directory and every journal set aside there, each a finding.
void CheckStepJournals(FileSystem& files, const std::filesystem::path& dir, std::vector<Finding>& out);

}  // namespace kestrine::admin
