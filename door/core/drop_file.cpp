#include "door/core/drop_file.h"

#include "common/dos_names.h"
#include "common/numbers.h"
#include "common/text_file.h"

namespace kestrine::core {

namespace {

std::string LineOrEmpty(const std::vector<std::string>& lines, std::size_t number, std::size_t maxLength) {
  if (number == 0 || number > lines.size()) return {};
  return lines[number - 1].substr(0, maxLength);
}

}  // namespace

DropFile ParseDropFile(const std::vector<std::string>& lines, const DoorConfig& config) {
  DropFile drop;
  drop.speedText = LineOrEmpty(lines, 5, 12);
  drop.firstName = LineOrEmpty(lines, 7, 80);
  drop.lastName = LineOrEmpty(lines, 8, 80);
  if (config.locked) drop.speedText = config.lockedSpeedText.substr(0, 12);
  std::string speedDigits = drop.speedText.substr(0, drop.speedText.find(' '));
  drop.speed = static_cast<uint16_t>(WholeNumberLow16(speedDigits));
  drop.callerName = (drop.firstName + " " + drop.lastName).substr(0, 36);
  drop.bbsMinutes = WholeNumberLow16(LineOrEmpty(lines, 12, 255));
  return drop;
}

std::filesystem::path DropFilePath(FileSystem& files, const DoorConfig& config, const std::filesystem::path& dataDir) {
  return FindDosFile(files, DosDirectoryToPath(files, config.dropFileDir, dataDir), "dorinfo1.def");
}

Result<DropFile> ReadDropFile(FileSystem& files, const DoorConfig& config, const std::filesystem::path& dataDir) {
  Result<std::vector<std::string>> lines = ReadTextLines(files, DropFilePath(files, config, dataDir), 255);
  if (!lines.ok()) return lines.status();
  return ParseDropFile(*lines, config);
}

}  // namespace kestrine::core
