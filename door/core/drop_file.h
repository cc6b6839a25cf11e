#pragma once
// DORINFO1.DEF: the BBS's description of the caller, read once at start-up.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/door_config.h"
#include "common/file_system.h"

namespace kestrine::core {

struct DropFile {
  std::string speedText;  // at most 12 characters; the locked speed when the port is locked
  uint16_t speed = 0;
  std::string firstName;
  std::string lastName;
  std::string callerName;  // first name, a blank, last name, cut to 36
  int16_t bbsMinutes = 0;  // line 12, within the day's limit (the limit when there is no line 12)
};

// The drop file's values from its lines (each line as read, uncut) and the configuration.
DropFile ParseDropFile(const std::vector<std::string>& lines, const DoorConfig& config);

// Where the configuration says the drop file lies, found without regard to case; a relative
// directory is taken from the door's data directory.
std::filesystem::path DropFilePath(FileSystem& files, const DoorConfig& config, const std::filesystem::path& dataDir);

Result<DropFile> ReadDropFile(FileSystem& files, const DoorConfig& config, const std::filesystem::path& dataDir);

}  // namespace kestrine::core
