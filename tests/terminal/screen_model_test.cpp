/*
 * Drives a ScreenModel of 80 by 25 cells directly and checks its cells, cursor and scrolling.
 * Columns and rows count from 1. Writing, moving and erasing share one cursor and one current
 * attribute, so the order of calls decides where a glyph lands and in which colour. Put stores
 * each byte as a glyph, so line ends need their own calls.
 */
#include "door/terminal/screen_model.h"

#include <gtest/gtest.h>

#include "tests/support/caller_screen.h"

namespace kestrine::terminal {
namespace {

using kestrine::testing::ScreenMatches;

void PutText(ScreenModel& model, std::string_view text) {
  // A plain char may be signed; the cast keeps bytes from 0x80 up in the range 128 to 255.
  for (char c : text) model.Put(static_cast<uint8_t>(c));
}

TEST(ScreenModel, StartsBlankLightGreyWithCursorHome) {
  ScreenModel model;
  EXPECT_EQ(model.CursorColumn(), 1);
  EXPECT_EQ(model.CursorRow(), 1);
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(model.At(80, 25), (Cell{' ', 0x07}));
  EXPECT_TRUE(ScreenMatches(model, ""));
}

TEST(ScreenModel, WritingColumn80WrapsAtOnce) {
  ScreenModel model;
  model.MoveTo(79, 3);
  model.SetAttribute(0x1E);
  PutText(model, "ab");
  EXPECT_EQ(model.At(80, 3), (Cell{'b', 0x1E}));
  EXPECT_EQ(model.CursorColumn(), 1);
  EXPECT_EQ(model.CursorRow(), 4);
  // 80 glyphs and CR LF leave a blank row, as on a BBS terminal.
  model.MoveTo(1, 10);
  // The 80th glyph already moves the cursor to row 11, so the line feed goes on to row 12 and row
  // 11 stays blank.
  PutText(model, std::string(80, 'x'));
  model.CarriageReturn();
  model.LineFeed();
  EXPECT_EQ(model.CursorRow(), 12);
}

TEST(ScreenModel, WritingTheBottomRightCellScrolls) {
  ScreenModel model;
  model.MoveTo(1, 1);
  PutText(model, "top");
  model.MoveTo(1, 25);
  PutText(model, "bottom");
  model.MoveTo(80, 25);
  model.SetAttribute(0x4F);
  // The glyph is stored first and the screen scrolls after it, so Z and "bottom" both move up to
  // row 24 and "top" is lost.
  model.Put('Z');
  EXPECT_EQ(model.CursorColumn(), 1);
  EXPECT_EQ(model.CursorRow(), 25);
  EXPECT_EQ(model.RowText(1).substr(0, 3), "   ");
  EXPECT_EQ(model.At(1, 24).glyph, 'b');
  EXPECT_EQ(model.At(80, 24), (Cell{'Z', 0x4F}));
  // The new row is blank in the current attribute.
  EXPECT_EQ(model.At(1, 25), (Cell{' ', 0x4F}));
}

TEST(ScreenModel, LineFeedKeepsTheColumnAndScrollsAtTheBottom) {
  ScreenModel model;
  model.MoveTo(7, 24);
  model.LineFeed();
  EXPECT_EQ(model.CursorColumn(), 7);
  EXPECT_EQ(model.CursorRow(), 25);
  model.MoveTo(1, 1);
  PutText(model, "gone");
  model.MoveTo(1, 2);
  PutText(model, "kept");
  model.MoveTo(7, 25);
  // At row 25 the cursor has nowhere to go, so the text moves instead: "kept" rises from row 2 to
  // row 1.
  model.LineFeed();
  EXPECT_EQ(model.CursorRow(), 25);
  EXPECT_EQ(model.RowText(1).substr(0, 4), "kept");
}

TEST(ScreenModel, CarriageReturnAndBackspace) {
  ScreenModel model;
  model.MoveTo(5, 3);
  model.Backspace();
  EXPECT_EQ(model.CursorColumn(), 4);
  model.CarriageReturn();
  EXPECT_EQ(model.CursorColumn(), 1);
  EXPECT_EQ(model.CursorRow(), 3);
  // At column 1 the cursor stays put and does not go back to the end of row 2.
  model.Backspace();
  EXPECT_EQ(model.CursorColumn(), 1);
  EXPECT_EQ(model.CursorRow(), 3);
}

TEST(ScreenModel, MovesAreClamped) {
  struct Case {
    int column, row, byColumns, byRows, expectColumn, expectRow;
  };
  // A move by 2147483647 from 10 would overflow an int if simply added, yet must still stop at the
  // edge. The smallest int is written as a subtraction because 2147483648 does not fit an int
  // literal.
  const Case cases[] = {
      {0, 0, 0, 0, 1, 1},          {81, 26, 0, 0, 80, 25},        {-5, 99999, 0, 0, 1, 25},
      {10, 10, 100, 0, 80, 10},    {10, 10, -100, -100, 1, 1},    {10, 10, 2147483647, 2147483647, 80, 25},
      {10, 10, -2147483647 - 1, 3, 1, 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.column << "," << c.row << " by " << c.byColumns << "," << c.byRows);
    ScreenModel model;
    model.MoveTo(c.column, c.row);
    model.MoveBy(c.byColumns, c.byRows);
    EXPECT_EQ(model.CursorColumn(), c.expectColumn);
    EXPECT_EQ(model.CursorRow(), c.expectRow);
  }
}

TEST(ScreenModel, ClearAndEraseUseTheCurrentAttribute) {
  ScreenModel model;
  PutText(model, "abcdef");
  // Set after the text is written, so 0x17 shows up just in the cells erased later, while the b
  // keeps 0x07.
  model.SetAttribute(0x17);
  model.MoveTo(3, 1);
  model.ClearToEndOfLine();
  EXPECT_EQ(model.RowText(1).substr(0, 3), "ab ");
  EXPECT_EQ(model.At(3, 1), (Cell{' ', 0x17}));
  EXPECT_EQ(model.At(2, 1), (Cell{'b', 0x07}));
  EXPECT_EQ(model.CursorColumn(), 3);
  model.MoveTo(40, 12);
  model.Clear();
  EXPECT_EQ(model.CursorColumn(), 1);
  EXPECT_EQ(model.CursorRow(), 1);
  EXPECT_EQ(model.At(80, 25), (Cell{' ', 0x17}));
}

TEST(ScreenModel, EraseRangeRunsInReadingOrder) {
  ScreenModel model;
  for (int row = 1; row <= 3; ++row) {
    model.MoveTo(1, row);
    PutText(model, "0123456789");
  }
  // The arguments are column and row of the first and last cell, both included. Row 1 loses
  // columns 8 to 80, row 2 everything and row 3 columns 1 to 3.
  model.EraseRange(8, 1, 3, 3);
  EXPECT_TRUE(ScreenMatches(model, "0123456\n\n   3456789"));
  model.EraseRange(5, 3, 2, 3);  // backwards: nothing
  EXPECT_EQ(model.At(3, 3).glyph, ' ');
  // Column 4 lies between the two ends given, so its 3 would be gone if the ends had been swapped.
  EXPECT_EQ(model.At(4, 3).glyph, '3');
}

TEST(ScreenModel, SaveAndRestoreCursor) {
  ScreenModel model;
  model.RestoreCursor();  // nothing saved yet: home
  EXPECT_EQ(model.CursorColumn(), 1);
  model.MoveTo(34, 10);
  model.SaveCursor();
  model.MoveTo(1, 25);
  model.RestoreCursor();
  EXPECT_EQ(model.CursorColumn(), 34);
  EXPECT_EQ(model.CursorRow(), 10);
}

TEST(ScreenModel, ControlBytesAreGlyphsAndDumpShowsUnicode) {
  ScreenModel model;
  // The length of 10 carries the string past its NUL, which shows as a blank: hence two spaces in
  // the expected text.
  PutText(model, std::string("\x03\x04\x05\x06\x1b\r\n\x00 \xDB", 10));
  EXPECT_EQ(model.CursorColumn(), 11);
  const std::string expected = "♥♦♣♠←♪◙  █";
  // The size counts UTF-8 bytes, not glyphs: eight glyphs of 3 bytes and two blanks make 26.
  EXPECT_EQ(model.RowText(1).substr(0, expected.size()), expected);
  EXPECT_EQ(model.Dump().substr(0, model.Dump().find('\n')), expected);
}

TEST(ScreenModel, AtOutsideTheScreenReadsTheNearestCell) {
  ScreenModel model;
  model.MoveTo(80, 25);
  model.SetAttribute(0x70);
  model.Put('x');
  EXPECT_EQ(model.At(80, 24).glyph, 'x');  // scrolled up one row
  // Column 1000 is read as 80, and 0,0 below as the top left cell.
  EXPECT_EQ(model.At(1000, 24).glyph, 'x');
  EXPECT_EQ(model.At(0, 0).glyph, ' ');
}

}  // namespace
}  // namespace kestrine::terminal
