#pragma once
// The drop file: the BBS's description of the caller, read once at start-up. It is a
// DORINFO1.DEF, a DOOR32.SYS or a DOOR.SYS (common/drop_kind.h tells which from its lines).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/door_config.h"
#include "common/drop_kind.h"
#include "common/file_system.h"
#include "common/settings.h"
#include "door/core/drop_values.h"

namespace kestrine::core {

// The drop file's values from its lines (each line as read, uncut), its kind told from them,
// the configuration and the settings' choice of name.
DropFile ParseDropFile(const std::vector<std::string>& lines, const DoorConfig& config,
                       DropNameRule names = DropNameRule::RealName);

// The file that -D names (named), or else the one the configuration's directory holds
// (common/drop_file_search.h), read and parsed. A file missing or unreadable is the
// status, naming every file looked for.
Result<DropFile> ReadDropFile(FileSystem& files, const DoorConfig& config, const std::filesystem::path& dataDir,
                              const std::optional<std::string>& named, DropNameRule names);

// What the log says of a name that is blank: "lines 7 and 8 are blank", "line 6 is blank".
std::string BlankNameText(const DropFile& drop);

}  // namespace kestrine::core
