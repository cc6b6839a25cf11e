/*
 * Converts between the door's line-based configuration file and its structs. Reading locates the
 * file, splits it into lines and assigns values by position; writing formats the setup answers in
 * that same order, so the two sides must change together.
 */
#include "common/door_config.h"

#include "common/dos_names.h"
#include "common/file_replace.h"
#include "common/numbers.h"
#include "common/pstring.h"
#include "common/text_file.h"

namespace kestrine {
namespace {

constexpr std::size_t kLineCount = 5;
constexpr std::size_t kLockPrefixLength = 5;  // "LOCK "

}  // namespace

int16_t DailyLimitFromLine(const std::string& limitLine) {
  constexpr std::size_t kFirstDigit = 6;  // after "LIMIT "
  if (limitLine.size() <= kFirstDigit) return 0;
  // At most two characters are taken: "LIMIT 45" passes on "45", and "LIMIT 7" passes on "7".
  return WholeNumberLow16(std::string_view(limitLine).substr(kFirstDigit, 2));
}

DoorConfig ParseDoorConfig(const std::vector<std::string>& lines) {
  // A short file is accepted, since lines past its end read as empty text.
  auto line = [&lines](std::size_t index) {
    return index < lines.size() ? ClampPString(lines[index]) : std::string();
  };
  DoorConfig config;
  config.bbsName = line(0);
  config.dropFileDir = line(1);
  config.portLine = line(2);
  config.limitLine = line(3);
  config.dailyLimit = DailyLimitFromLine(config.limitLine);
  config.startingMoneyText = line(4);
  // Text that does not read as a number counts as 0; the text itself is kept beside the value.
  config.startingMoney = Real48::FromDouble(ReadDecimalNumber(config.startingMoneyText).value_or(0.0));
  // A sixth line locks the speed by being there, even when empty.
  if (lines.size() > kLineCount) {
    config.locked = true;
    // The blank is appended inside the 255-character limit: a full line loses it.
    std::string speed = ClampPString(line(kLineCount) + " ");
    // The prefix is cut by length, not compared: "LOCK 19200" becomes "19200 ", and a line under
    // five characters leaves nothing.
    config.lockedSpeedText = speed.erase(0, kLockPrefixLength);
  }
  return config;
}

Result<DoorConfig> ReadDoorConfig(FileSystem& files, const std::filesystem::path& dir) {
  Result<std::vector<std::string>> lines = ReadTextLines(files, FindDosFile(files, dir, kConfigFileName), kPStringMax);
  if (!lines.ok()) return lines.status();
  return ParseDoorConfig(*lines);
}

std::string FormatDoorConfig(const SetupAnswers& answers) {
  // The door appends "\dorinfo1.def" to the directory; a blank in place of a final
  // backslash keeps the two from doubling.
  std::string directory = answers.dropFileDir;
  if (!directory.empty() && directory.back() == '\\') directory.back() = ' ';

  std::string text;
  auto addLine = [&text](std::string_view prefix, std::string_view value) {
    text.append(prefix).append(value).append("\r\n");
  };
  addLine("", answers.bbsName);
  addLine("", directory);
  addLine("COM ", answers.port);
  addLine("LIMIT ", answers.limit);
  addLine("", answers.startingMoney);
  // Written last and only when set, because the parser takes the line's presence as the lock.
  if (answers.lockedSpeed) addLine("LOCK ", *answers.lockedSpeed);
  return text;
}

Status WriteDoorConfig(FileSystem& files, const std::filesystem::path& dir, const SetupAnswers& answers) {
  return ReplaceFileContents(files, FindDosFile(files, dir, kConfigFileName), FormatDoorConfig(answers));
}

}  // namespace kestrine
