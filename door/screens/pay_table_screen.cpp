/*
 * Writes the pay table line by line from a fixed list that gives each line its place and text. The
 * lines go out in list order, and that order matters: the first one switches bold on, and the
 * later ones change only the foreground colour and so inherit it.
 */
#include "door/screens/pay_table_screen.h"

#include <array>
#include <string_view>

namespace kestrine::screens {

namespace {

// One line of the table: where the cursor goes, and the text with its colour sequences. Lines
// starting at column 34 leave out the leading blank of those at 33, so that their right ends still
// meet.
struct PayLine {
  int column, row;
  std::string_view text;
};

// Every line ends at column 76, where the letters of rows 3, 5, 7 and 9 spell ODDS.
constexpr std::array<PayLine, 9> kPayLines = {{
    {33, 2, "\x1b[1m \x1b[35mRoyal Flush........................\x1b[31m100:1   "},
    {33, 3, " \x1b[35mStraight Flush......................\x1b[31m50:1  O"},
    {33, 4, " \x1b[35mFour of a Kind......................\x1b[31m25:1   "},
    {33, 5, " \x1b[35mFull House..........................\x1b[31m20:1  D"},
    {33, 6, " \x1b[35mFlush...............................\x1b[31m15:1   "},
    {33, 7, " \x1b[35mStraight............................\x1b[31m10:1  D"},
    {33, 8, " \x1b[35mThree of a Kind......................\x1b[31m8:1   "},
    {34, 9, "\x1b[35mTwo Pairs............................\x1b[31m5:1  S"},
    {34, 10, "\x1b[35mOne Pair.(Jacks or Greater)..........\x1b[31m1:1   "},
}};

}  // namespace

void ShowPayTable(terminal::Terminal& terminal) {
  for (const PayLine& line : kPayLines) {
    terminal.MoveCursor(line.column, line.row);
    terminal.WriteText(line.text);
  }
  terminal.MoveCursor(34, 11);
}

}  // namespace kestrine::screens
