#include "setup/answer_checks.h"

#include <cstdint>

#include "common/numbers.h"

namespace kestrine::setup {
namespace {

// Text that does not read gives 0, which no check accepts.
uint16_t Low16(std::string_view answer) { return static_cast<uint16_t>(WholeNumberLow16(answer)); }

}  // namespace

bool IsValidPort(std::string_view answer) {
  uint16_t value = Low16(answer);
  return value >= 1 && value <= 4;
}

bool IsValidNonZero(std::string_view answer) { return Low16(answer) != 0; }

}  // namespace kestrine::setup
