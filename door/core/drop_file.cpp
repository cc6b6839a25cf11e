/*
 * Finds the drop file, reads its lines and picks the caller's details from fixed line numbers,
 * counted from 1. A file too short for a line gives an empty text there; only a failed read gives
 * no value.
 */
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
  // Without a blank, find gives npos and the whole text stays; "2400 BAUD" leaves "2400".
  std::string speedDigits = drop.speedText.substr(0, drop.speedText.find(' '));
  drop.speed = static_cast<uint16_t>(WholeNumberLow16(speedDigits));
  // With both names missing this is a single blank, not an empty text.
  drop.callerName = (drop.firstName + " " + drop.lastName).substr(0, 36);
  drop.bbsMinutes = WholeNumberLow16(LineOrEmpty(lines, 12, 255));
  return drop;
}

std::filesystem::path DropFilePath(const DoorConfig& config, const std::filesystem::path& dataDir) {
  return FindDosFile(DosDirectoryToPath(config.dropFileDir, dataDir), "dorinfo1.def");
}

std::optional<DropFile> ReadDropFile(const DoorConfig& config, const std::filesystem::path& dataDir,
                                     FileError* error) {
  auto lines = ReadTextLines(DropFilePath(config, dataDir), 255, error);
  if (!lines) return std::nullopt;
  return ParseDropFile(*lines, config);
}

}  // namespace kestrine::core
