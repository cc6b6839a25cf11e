#include "tests/support/ans_file.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/support/caller_screen.h"

namespace kestrine::testing {
namespace {

using terminal::Cell;
using terminal::ScreenModel;

bool Undrawable(uint8_t glyph) {
  for (int byte : {0x00, 0x07, 0x08, 0x09, 0x0A, 0x0D, 0x1A, 0x1B}) {
    if (glyph == byte) return true;
  }
  return false;
}

// Any screen, read back by a BBS terminal, is the screen again: every glyph and colour, blink
// and bright included; the bytes a viewer would act on come back as blanks.
TEST(AnsFile, ReadBackAsABbsTerminalReadsItGivesTheScreenAgain) {
  std::mt19937 random(5);
  std::uniform_int_distribution<int> byte(0, 255);
  ScreenModel model;
  for (int row = 1; row <= ScreenModel::kRows; ++row) {
    for (int column = 1; column <= ScreenModel::kColumns; ++column) {
      // Rows 20 on stay blank at their end, which the file leaves out.
      if (row >= 20 && column > 40) break;
      model.MoveTo(column, row);
      model.SetAttribute(static_cast<uint8_t>(byte(random)));
      model.Put(static_cast<uint8_t>(byte(random)));
    }
  }
  CallerScreen shown;
  shown.Feed(AnsFile(model));
  for (int row = 1; row <= ScreenModel::kRows; ++row) {
    for (int column = 1; column <= ScreenModel::kColumns; ++column) {
      const Cell& wanted = model.At(column, row);
      const Cell expected = Undrawable(wanted.glyph) ? Cell{' ', wanted.attribute} : wanted;
      ASSERT_EQ(shown.At(column, row), expected) << "cell " << column << "," << row;
    }
  }
}

TEST(AnsFile, ABlankScreenIsAClearAndNothingMore) {
  EXPECT_EQ(AnsFile(ScreenModel{}), "\x1b[0m\x1b[2J\x1b[0m");
}

}  // namespace
}  // namespace kestrine::testing
