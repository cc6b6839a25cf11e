#pragma once
// DOS file names on a case-sensitive file system.
#include <filesystem>
#include <string_view>

#include "common/file_system.h"

namespace kestrine {

// The file in dir whose name matches dosName without regard to case; when none exists,
// dir / dosName as spelled (so a new file takes the spelling the caller gives), and so too when
// the directory cannot be looked at: what is then done with the name tells why.
std::filesystem::path FindDosFile(FileSystem& files, const std::filesystem::path& dir, std::string_view dosName);
// The same, but why the directory could not be looked at in place of the name as spelled: for
// a file that is replaced, where that spelling would make a second file beside the one there.
Result<std::filesystem::path> LookUpDosFile(FileSystem& files, const std::filesystem::path& dir,
                                            std::string_view dosName);

// A directory as the configuration holds it (DOS style) turned into a Linux path: backslashes
// separate components, the blank that stands for a trailing backslash is dropped, and each
// component is matched without regard to case where it exists.
std::filesystem::path DosDirectoryToPath(FileSystem& files, std::string_view dosDirectory);
// The same, with a relative directory taken from base.
std::filesystem::path DosDirectoryToPath(FileSystem& files, std::string_view dosDirectory,
                                         const std::filesystem::path& base);

}  // namespace kestrine
