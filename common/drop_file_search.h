#pragma once
// Where the drop file is: the one -D names, or the first of DORINFO1.DEF, DOOR32.SYS and
// DOOR.SYS in the directory the configuration names, each in any letter case. The door and
// kestrine-admin look for it the same way, so both see the same file.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/door_config.h"
#include "common/file_system.h"

namespace kestrine {

struct FoundDropFile {
  std::filesystem::path path;
  std::vector<std::string> lines;  // each cut to 255 characters
};

// The files looked for without -D, in their order: in the configuration's directory (a
// relative one taken from the door's data directory), each found without regard to case.
std::vector<std::filesystem::path> DropFileCandidates(FileSystem& files, const DoorConfig& config,
                                                      const std::filesystem::path& dataDir);

// The file named (relative to the door's data directory; its name matched in any case), or
// else the first candidate that is there, with its lines. A file that is there but cannot be
// read is its own status; none there at all is one status that names every file looked for.
Result<FoundDropFile> FindDropFile(FileSystem& files, const DoorConfig& config, const std::filesystem::path& dataDir,
                                   const std::optional<std::string>& named);

}  // namespace kestrine
