#pragma once
// A file kept aside under a name of its own: named after the minute it was kept, and never over
// an older one.
#include <filesystem>
#include <string_view>

#include "common/clock.h"
#include "common/file_system.h"

namespace kestrine {

// dir / (prefix + stamp + suffix), stamp the minute of when (2026-12-22-1148); when something is
// there already, the same with a further number (prefix + stamp + "-2" + suffix, ...). A name
// that cannot be looked at is taken as used; past the last one tried, the write or rename to
// it tells what is wrong with the directory.
std::filesystem::path FreeDatedName(FileSystem& files, const std::filesystem::path& dir, std::string_view prefix,
                                    std::string_view suffix, const DateTime& when);

}  // namespace kestrine
