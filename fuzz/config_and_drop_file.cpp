// The configuration and the drop file from arbitrary text, the number rules over every line
// of it, and the configuration the setup program would write from answers made of its lines.
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "common/door_config.h"
#include "common/numbers.h"
#include "common/pstring.h"
#include "common/text_file.h"
#include "door/core/drop_file.h"
#include "fuzz/property.h"
#include "fuzz/targets.h"

namespace kestrine::fuzz {
namespace {

// The limit line's 7th and 8th characters make a number of at most two characters.
constexpr int kLowestLimit = -9, kHighestLimit = 99;

// Has to hold for whatever lines came in, even none at all, so it asks for bounds and agreement
// between fields rather than fixed values.
void CheckConfig(const std::vector<std::string>& lines, const DoorConfig& config) {
  for (const std::string* text : {&config.bbsName, &config.dropFileDir, &config.portLine, &config.limitLine,
                                  &config.startingMoneyText, &config.lockedSpeedText}) {
    Require(text->size() <= kPStringMax, "a configuration text is longer than a PString");
  }
  Require(config.dailyLimit >= kLowestLimit && config.dailyLimit <= kHighestLimit, "the daily limit is out of range");
  // Counts from the front of the whole line: "LIMIT 25" gives 25 and "LIMIT 100" gives 10. A line
  // of six characters or fewer has no limit, and like one that does not read as a number it must
  // come out as 0.
  const std::optional<int32_t> limit =
      config.limitLine.size() > 6 ? ReadWholeNumber(config.limitLine.substr(6, 2)) : std::nullopt;
  Require(config.dailyLimit == limit.value_or(0), "the daily limit is not the 7th and 8th characters");
  Require(std::isfinite(config.startingMoney.Value()), "the starting money is not finite");
  // The number of lines alone decides this, so an empty sixth line still locks the port.
  Require(config.locked == (lines.size() > 5), "the port is locked without a sixth line, or not with one");
}

void CheckDropFile(const std::vector<std::string>& lines, const DoorConfig& config) {
  const core::DropFile drop = core::ParseDropFile(lines, config);
  Require(drop.speedText.size() <= 12, "the drop file's speed is longer than 12");
  Require(drop.firstName.size() <= 80 && drop.lastName.size() <= 80, "a drop file name is longer than 80");
  Require(drop.callerName.size() <= 36, "the caller's name is longer than 36");
  // A prefix is asked for, not equality: two names of 80 and the blank between them make 161
  // characters, of which the caller's name holds at most 36.
  Require((drop.firstName + " " + drop.lastName).starts_with(drop.callerName),
          "the caller's name is not his first and last names");
  // The drop file's speed stops at 12 characters while the configured text may be longer, so again
  // a prefix is enough.
  if (config.locked) Require(config.lockedSpeedText.starts_with(drop.speedText), "a locked port's speed is not the configured one");
}

void CheckNumbers(const std::string& line) {
  const std::optional<int32_t> whole = ReadWholeNumber(line);
  // Going through unsigned types keeps the bit pattern of a negative number. 40000 becomes -25536,
  // 70000 becomes 4464, and a line that is no whole number counts as 0.
  const auto low16 = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(whole.value_or(0)) & 0xFFFF));
  Require(WholeNumberLow16(line) == low16, "the low 16 bits are not those of the whole number");

  const std::optional<double> decimal = ReadDecimalNumber(line);
  // A decimal whole number is a decimal number as well, of the same value.
  if (whole && line.find('$') == std::string::npos) {
    // An empty optional never equals a number, so this also fails when the decimal reader refuses
    // the line.
    Require(decimal == static_cast<double>(*whole), "a whole number reads as another decimal number");
  }
  if (decimal) {
    Require(!std::isnan(*decimal), "a decimal number reads as NaN");
    // Infinity is let through but not written out, as it has no digits to read back. Seventeen
    // significant digits are enough to identify any finite double.
    if (std::isfinite(*decimal)) {
      char shortest[64];
      std::snprintf(shortest, sizeof shortest, "%.17g", *decimal);
      Require(ReadDecimalNumber(shortest) == *decimal, "a decimal number does not read back from its digits");
    }
  }
}

// Any 32-bit number written in either form reads back.
void CheckWholeNumberForms(Input input) {
  if (input.size() < 4) return;
  // The lowest byte comes first. The fourth is widened before its shift, since 128 or more moved
  // up 24 places does not fit an int.
  const uint32_t bits = input[0] | (input[1] << 8) | (input[2] << 16) | (static_cast<uint32_t>(input[3]) << 24);
  const auto value = static_cast<int32_t>(bits);
  Require(ReadWholeNumber(std::to_string(value)) == value, "a decimal whole number does not read back");
  char hex[16];
  // Printed from the unsigned bits, so a negative number has no minus: -1 goes out as $FFFFFFFF
  // and must read as -1 again.
  std::snprintf(hex, sizeof hex, "$%" PRIX32, bits);
  Require(ReadWholeNumber(hex) == value, "a hexadecimal whole number does not read back");
}

// A line as the setup program takes an answer: printable bytes only, at most 255.
std::string AsAnswer(const std::string& line) {
  std::string answer;
  for (char c : line) {
    // Where char is signed, bytes from 128 up would compare as negative and be dropped without
    // this cast.
    const auto byte = static_cast<uint8_t>(c);
    if (byte >= 32 && byte != 127) answer += c;
  }
  return ClampPString(answer);
}

void CheckWrittenConfig(const std::vector<std::string>& lines) {
  auto answer = [&lines](std::size_t index) { return index < lines.size() ? AsAnswer(lines[index]) : std::string(); };
  SetupAnswers answers{answer(0), answer(1), answer(2), answer(3), answer(4), std::nullopt};
  // An empty sixth answer still sets the speed, which differs from having none: the port must then
  // come back locked.
  if (lines.size() > 5) answers.lockedSpeed = answer(5);

  const DoorConfig config = ParseDoorConfig(SplitTextLines(FormatDoorConfig(answers), kPStringMax));
  std::string directory = answers.dropFileDir;
  if (!directory.empty() && directory.back() == '\\') directory.back() = ' ';
  Require(config.bbsName == answers.bbsName, "the BBS name does not come back");
  Require(config.dropFileDir == directory, "the drop file's directory does not come back");
  Require(config.portLine == ClampPString("COM " + answers.port), "the port does not come back");
  Require(config.limitLine == ClampPString("LIMIT " + answers.limit), "the limit does not come back");
  Require(config.dailyLimit == ReadWholeNumber(answers.limit.substr(0, 2)).value_or(0),
          "the daily limit is not the first two characters of the answer");
  Require(config.startingMoneyText == answers.startingMoney, "the starting money does not come back");
  // Compared as Real48, because its forty significant bits cannot hold every double the answer may
  // read as.
  Require(config.startingMoney == Real48::FromDouble(ReadDecimalNumber(answers.startingMoney).value_or(0.0)),
          "the starting money does not read as the answer");
  Require(config.locked == answers.lockedSpeed.has_value(), "the locked port does not come back");
  if (answers.lockedSpeed) {
    // The blank added behind the speed counts towards the 250 characters allowed, so an answer
    // that fills them comes back without it.
    Require(config.lockedSpeedText == ClampPString(*answers.lockedSpeed + " ", kPStringMax - 5),
            "the locked speed does not come back");
  }
}

}  // namespace

void CheckConfigAndDropFile(Input input) {
  const std::vector<std::string> lines = SplitTextLines(AsText(input), kPStringMax);
  const DoorConfig config = ParseDoorConfig(lines);
  CheckConfig(lines, config);
  CheckDropFile(lines, config);
  // The same lines again under a default configuration, so the length limits are also tried apart
  // from what the lines configure.
  CheckDropFile(lines, DoorConfig{});
  for (const std::string& line : lines) CheckNumbers(line);
  CheckWholeNumberForms(input);
  CheckWrittenConfig(lines);
}

}  // namespace kestrine::fuzz

KESTRINE_FUZZ_ENTRY(kestrine::fuzz::CheckConfigAndDropFile)
