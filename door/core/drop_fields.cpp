#include "door/core/drop_fields.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "common/blanks.h"
#include "door/players/player_record.h"
#include "common/numbers.h"

namespace kestrine::core {

namespace {

// Each half of a name as a DORINFO1.DEF's name lines are taken.
constexpr std::size_t kNameLength = 80;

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

std::string LineNumbers(std::size_t first, std::size_t second) {
  return "lines " + std::to_string(first) + " and " + std::to_string(second);
}

}  // namespace

std::string DropLine(const std::vector<std::string>& lines, std::size_t number, std::size_t maxLength) {
  if (number == 0 || number > lines.size()) return {};
  return lines[number - 1].substr(0, maxLength);
}

bool ReadsAsZero(std::string_view text) { return ReadWholeNumber(TrimmedBlanks(text)) == 0; }

void SetSpeed(DropFile& drop, const std::string& speedLine, const DoorConfig& config) {
  constexpr std::size_t kSpeedTextLength = 12;
  drop.speedText = speedLine.substr(0, kSpeedTextLength);
  if (config.locked) drop.speedText = config.lockedSpeedText.substr(0, kSpeedTextLength);
  const std::string digits = drop.speedText.substr(0, drop.speedText.find(' '));
  // A locked port runs at the configuration's speed, whatever it reads as.
  if (!config.locked && !digits.empty() && ReadWholeNumber(digits) == 0) {
    drop.speed = kStandardSpeed;
    return;
  }
  drop.speed = static_cast<uint16_t>(WholeNumberLow16(digits));
}

void SetName(DropFile& drop, const std::string& first, const std::string& last) {
  drop.firstName = first.substr(0, kNameLength);
  drop.lastName = last.substr(0, kNameLength);
  drop.callerName = (drop.firstName + " " + drop.lastName).substr(0, players::kPlayerNameLength);
}

void SetFullName(DropFile& drop, const std::vector<std::string>& lines, std::size_t realLine, std::size_t aliasLine,
                 DropNameRule names) {
  drop.alias = DropLine(lines, aliasLine, std::string::npos);
  const bool byAlias = names == DropNameRule::Alias && !TrimmedBlanks(drop.alias).empty();
  const std::string name = byAlias ? drop.alias : DropLine(lines, realLine, std::string::npos);
  const std::size_t blank = name.find(' ');
  SetName(drop, name.substr(0, blank), blank == std::string::npos ? std::string() : name.substr(blank + 1));
  // Both lines were looked at when the alias was asked for and was blank.
  const bool aliasAsked = names == DropNameRule::Alias && aliasLine <= lines.size();
  drop.nameLines = aliasAsked && !byAlias ? LineNumbers(aliasLine, realLine)
                   : byAlias              ? "line " + std::to_string(aliasLine)
                                          : "line " + std::to_string(realLine);
}

int16_t BbsMinutes(const std::vector<std::string>& lines, std::size_t number, int16_t dailyLimit) {
  if (lines.size() < number) return dailyLimit;
  const std::optional<int32_t> minutes = WholeNumberSaturated(DropLine(lines, number, 255));
  if (!minutes) return 0;
  return static_cast<int16_t>(
      std::max<int32_t>(std::min<int32_t>(*minutes, dailyLimit), std::numeric_limits<int16_t>::min()));
}

}  // namespace kestrine::core
