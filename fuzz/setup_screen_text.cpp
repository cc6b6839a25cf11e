// setup.pok from arbitrary bytes, made safe for the sysop's terminal: what comes out is valid
// UTF-8 whose only controls are CR, LF, backspace and the escape sequences of a DOS console,
// each within the screen, and whose characters are all code page 437's.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "common/cp437.h"
#include "fuzz/property.h"
#include "fuzz/targets.h"
#include "setup/safe_ansi.h"
#include "setup/screen_codes.h"

namespace kestrine::fuzz {
namespace {

constexpr char32_t kInvalid = 0xFFFFFFFF;

// One character of strict UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF),
// written here and not taken from common/cp437.h, which made the text.
char32_t DecodeStrictUtf8(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<uint8_t>(text[at++]);
  if (lead < 0x80) return lead;
  int more = 0;
  char32_t character = 0, lowest = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    more = 1, character = lead & 0x1Fu, lowest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    more = 2, character = lead & 0x0Fu, lowest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    more = 3, character = lead & 0x07u, lowest = 0x10000;
  } else {
    return kInvalid;
  }
  for (; more > 0; --more) {
    if (at == text.size()) return kInvalid;
    const auto next = static_cast<uint8_t>(text[at++]);
    if ((next & 0xC0) != 0x80) return kInvalid;
    character = (character << 6) | (next & 0x3Fu);
  }
  if (character < lowest || character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF)) return kInvalid;
  return character;
}

bool IsDosAttribute(int value) {
  return value == 0 || value == 1 || value == 5 || value == 7 || (value >= 30 && value <= 37) ||
         (value >= 40 && value <= 47);
}

// The numbers of a sequence's parameters, each at least one digit; false when they are not.
bool ReadParameters(std::string_view text, std::vector<int>& numbers) {
  numbers.clear();
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = std::min(text.find(';', start), text.size());
    if (end == start || end - start > 4) return false;
    int value = 0;
    for (std::size_t i = start; i < end; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      value = value * 10 + (text[i] - '0');
    }
    numbers.push_back(value);
    if (end == text.size()) return true;
    start = end + 1;
  }
}

// The sequence from the Escape at `at` (just past it on return), one the setup program composes.
void CheckSequence(std::string_view out, std::size_t& at) {
  Require(at < out.size() && out[at] == '[', "an Escape does not start a control sequence");
  const std::size_t parametersStart = ++at;
  while (at < out.size() && ((out[at] >= '0' && out[at] <= '9') || out[at] == ';')) ++at;
  Require(at < out.size(), "a control sequence is cut off");
  const std::string_view parameters = out.substr(parametersStart, at - parametersStart);
  const char final = out[at++];
  std::vector<int> numbers;
  const bool read = parameters.empty() || ReadParameters(parameters, numbers);
  Require(read, "a control sequence's parameters are not numbers");
  switch (final) {
    case 'm':
      Require(!numbers.empty(), "a colour sequence without a colour");
      for (int value : numbers) Require(IsDosAttribute(value), "a colour sequence holds no DOS attribute");
      break;
    case 'H':
      // Bare, it is the home a clear screen is followed by.
      Require(numbers.empty() || (numbers.size() == 2 && numbers[0] >= 1 && numbers[0] <= setup::kScreenRows &&
                                  numbers[1] >= 1 && numbers[1] <= setup::kScreenColumns),
              "a cursor position off the screen");
      break;
    case 'A':
    case 'B':
    case 'C':
    case 'D':
      Require(numbers.size() == 1 && numbers[0] >= 1 && numbers[0] <= setup::kScreenColumns,
              "a cursor move beyond the screen");
      break;
    case 'J':
      Require(numbers == std::vector<int>{2}, "a clear that is not the whole screen");
      break;
    case 's':
    case 'u':
    case 'K':
      Require(numbers.empty(), "a cursor save, restore or line clear with parameters");
      break;
    default:
      Require(false, "a control sequence a DOS console does not know");
  }
}

}  // namespace

void CheckSetupScreenText(Input input) {
  const std::string out = setup::SafeScreenText(AsText(input));
  for (std::size_t at = 0; at < out.size();) {
    const char32_t character = DecodeStrictUtf8(out, at);
    Require(character != kInvalid, "the text is not valid UTF-8");
    if (character == 0x1B) {
      CheckSequence(out, at);
    } else if (character < 0x20 || (character >= 0x7F && character < 0xA0)) {
      Require(character == '\r' || character == '\n' || character == '\b', "the text holds a control character");
    } else {
      Require(UnicodeToCp437(character).has_value(), "the text holds a character code page 437 does not have");
    }
  }
}

}  // namespace kestrine::fuzz

KESTRINE_FUZZ_ENTRY(kestrine::fuzz::CheckSetupScreenText)
