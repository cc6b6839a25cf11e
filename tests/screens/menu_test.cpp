/*
 * Checks the menu's item arithmetic, its hot keys and the wiping of its panel. The nine items form
 * a three by three grid numbered down the columns, so Up and Down change the number by one and
 * Left and Right by three, each wrapping inside its own column or row. The panel test draws
 * through a whole terminal and compares the local and the caller's screen with the same expected
 * rows.
 */
#include "door/screens/menu.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/door_rig.h"

namespace kestrine::screens {
namespace {

struct MoveCase {
  int from;
  Move move;
  int to;
};

const char* MoveName(Move move) {
  switch (move) {
    case Move::Left: return "Left";
    case Move::Right: return "Right";
    case Move::Up: return "Up";
    case Move::Down: return "Down";
  }
  return "";
}

// The result becomes part of a test name, which may hold only letters, digits and underscores and
// must be unique; item and direction together, as in "Item1Up", give that.
std::string CaseName(const MoveCase& c) { return "Item" + std::to_string(c.from) + MoveName(c.move); }
void PrintTo(const MoveCase& c, std::ostream* os) { *os << "item " << c.from << ' ' << MoveName(c.move) << " to " << c.to; }

class MenuMoveTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MenuMoveTest, WrapsWithinItsRowOrColumn) { EXPECT_EQ(MoveItem(GetParam().from, GetParam().move), GetParam().to); }

INSTANTIATE_TEST_SUITE_P(Moves, MenuMoveTest,
                         ::testing::Values(MoveCase{1, Move::Up, 3},     // Change Bet -> Refresh Screen
                                           MoveCase{7, Move::Right, 1},  // +Challenge -> Change Bet
                                           MoveCase{9, Move::Down, 7},   // Quit Poker -> +Challenge
                                           MoveCase{1, Move::Left, 7}, MoveCase{2, Move::Left, 8},
                                           MoveCase{5, Move::Left, 2}, MoveCase{5, Move::Right, 8},
                                           MoveCase{5, Move::Up, 4}, MoveCase{5, Move::Down, 6},
                                           MoveCase{3, Move::Down, 1}, MoveCase{8, Move::Right, 2}),
                         [](const ::testing::TestParamInfo<MoveCase>& param) { return CaseName(param.param); });

TEST(Menu, HotKeysAndPlaces) {
  Menu menu;
  SetMenuItems(menu, MenuKind::Main);
  std::string keys;
  for (int item = 1; item <= 9; ++item) keys += HotKey(menu, item);
  EXPECT_EQ(keys, "CDRVTN+YQ");
  SetMenuItems(menu, MenuKind::Challenge);
  keys.clear();
  for (int item = 1; item <= 9; ++item) keys += HotKey(menu, item);
  EXPECT_EQ(keys, "LRGSCAHIQ");
  // The places take no menu argument, so both menus share one grid: columns 35, 52 and 66, rows 5
  // to 7. Item 6 is the bottom of the middle column, hence column 52, row 7.
  EXPECT_EQ(ItemColumn(1), 35);
  EXPECT_EQ(ItemRow(1), 5);
  EXPECT_EQ(ItemColumn(6), 52);
  EXPECT_EQ(ItemRow(6), 7);
  EXPECT_EQ(ItemColumn(8), 66);
  EXPECT_EQ(ItemRow(8), 6);
}

TEST(MenuPanelTest, ClearingBlanksTheRightHandPanelOnly) {
  kestrine::testing::DoorRig rig;
  // Filling every cell first makes a wipe that is too wide or too narrow visible. Rows 1 and 11
  // lie just outside the panel and must survive.
  for (int row = 1; row <= 11; ++row) {
    rig.terminal.MoveCursor(1, row);
    rig.terminal.WriteText(std::string(80, 'x'));
  }
  ClearMenuPanel(rig.terminal);
  const std::string full(80, 'x');
  // Row 2 is blanked only from column 32 to 76, two columns less than the rows below it, which are
  // blanked to column 78.
  const std::string row2 = std::string(31, 'x') + std::string(45, ' ') + std::string(4, 'x');
  const std::string panel = std::string(31, 'x') + std::string(47, ' ') + std::string(2, 'x');
  for (const terminal::ScreenModel* screen : {&rig.LocalScreen(), &rig.CallerView().model()}) {
    EXPECT_EQ(screen->RowText(1), full);
    EXPECT_EQ(screen->RowText(2), row2);
    for (int row = 3; row <= 10; ++row) EXPECT_EQ(screen->RowText(row), panel) << "row " << row;
    EXPECT_EQ(screen->RowText(11), full);
  }
}

}  // namespace
}  // namespace kestrine::screens
