#include "door/core/drop_file.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string_view>

#include "common/dos_names.h"
#include "common/numbers.h"
#include "common/text_file.h"

namespace kestrine::core {

namespace {

constexpr std::size_t kMinutesLine = 12;

std::string LineOrEmpty(const std::vector<std::string>& lines, std::size_t number, std::size_t maxLength) {
  if (number == 0 || number > lines.size()) return {};
  return lines[number - 1].substr(0, maxLength);
}

// A whole number, one of more decimal digits than 32 bits hold taken as the farthest a
// 32-bit number goes its way; no value when the text is no number.
std::optional<int32_t> WholeNumberSaturated(std::string_view text) {
  if (const std::optional<int32_t> whole = ReadWholeNumber(text)) return whole;
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  text.remove_prefix(first);
  const bool negative = text.front() == '-';
  if (negative || text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  return negative ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
}

// The BBS's minutes for the caller, bounded by the day's limit from the configuration's
// LIMIT line, which bounds every allowance in the end: a BBS's 65535 (its mark for no limit of
// its own), 99999 or 32768 stands for that limit, where its low 16 bits would wrap to a
// negative count that leaves the caller nothing. A drop file without the line sets no bound
// of its own either. Text that is no number gives 0, and a negative count leaves nothing, as
// they always did.
int16_t BbsMinutes(const std::vector<std::string>& lines, int16_t dailyLimit) {
  if (lines.size() < kMinutesLine) return dailyLimit;
  const std::optional<int32_t> minutes = WholeNumberSaturated(LineOrEmpty(lines, kMinutesLine, 255));
  if (!minutes) return 0;
  return static_cast<int16_t>(
      std::max<int32_t>(std::min<int32_t>(*minutes, dailyLimit), std::numeric_limits<int16_t>::min()));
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
  drop.bbsMinutes = BbsMinutes(lines, config.dailyLimit);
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
