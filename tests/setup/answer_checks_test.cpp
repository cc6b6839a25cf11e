/*
 * Runs the port check and the non-zero check over tables of typed answers, each with the verdict
 * expected.
 */
#include "setup/answer_checks.h"

#include <gtest/gtest.h>

namespace kestrine::setup {
namespace {

struct CheckCase {
  const char* answer;
  bool valid;
};

// 65537 is 0x10001: its low sixteen bits are 1, so it passes as port 1. 65536 leaves 0 and is
// refused.
TEST(IsValidPort, TakesTheLowSixteenBitsAsOneToFour) {
  const CheckCase cases[] = {
      {"1", true},     {"4", true},       {" 2", true},     {"03", true},    {"$4", true},
      {"+1", true},    {"65537", true},   {"65540", true},  {"-65535", true},
      {"5", false},    {"0", false},      {"-1", false},    {"x", false},    {"", false},
      {"1.0", false},  {"4 ", false},     {"65536", false}, {"COM 1", false},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.answer);
    EXPECT_EQ(IsValidPort(c.answer), c.valid);
  }
}

// Zero is judged after the same cut to sixteen bits, so $10000 is refused though it isn't zero as
// typed.
TEST(IsValidNonZero, RefusesOnlyWhatReadsAsZeroOrDoesNotRead) {
  const CheckCase cases[] = {
      {"30", true},      {"120", true},    {"-1", true},      {"-30", true},  {"$FFFF", true},
      {"65537", true},   {"0", false},     {"65536", false},  {"-65536", false},
      {"$10000", false}, {"$0", false},    {"500.50", false}, {"", false},    {"abc", false},
      {"99999999999", false},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.answer);
    EXPECT_EQ(IsValidNonZero(c.answer), c.valid);
  }
}

}  // namespace
}  // namespace kestrine::setup
