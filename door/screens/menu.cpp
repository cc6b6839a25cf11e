/*
 * Draws a nine-item menu and runs the light bar over it until an item is chosen. SetMenuItems
 * fills a Menu with coloured texts and hot keys, DrawMenuPanel shows them all plain, and
 * ChooseItem then repaints only the items the bar leaves and reaches. Items are numbered 1 to 9
 * down the columns, and position, movement and lookup are all computed from that number.
 */
#include "door/screens/menu.h"

#include "common/ascii.h"

#include "door/screens/screen_places.h"

namespace kestrine::screens {

namespace {

// An item as the menu shows it: its hot key in cyan, the rest of its name in red.
struct ItemName {
  char hotKey;
  const char* rest;
};

// The order must match MainItem, whose numbers are positions in this list. Hot keys are capitals,
// as ChooseItem raises the key typed, and must differ within a menu because the first match wins:
// C already picks Change Bet, so Challenge has +.
constexpr std::array<ItemName, 9> kMainItems = {{
    {'C', "hange Bet"}, {'D', "eal Hand"},   {'R', "efresh Screen"},
    {'V', "iew Values"}, {'T', "op Winners"}, {'N', "ear Ranks"},
    {'+', "Challenge"},  {'Y', "our Stats"},  {'Q', "uit Poker"},
}};

constexpr std::array<ItemName, 9> kChallengeItems = {{
    {'L', "ist Users    "}, {'R', "esults of Chall"}, {'G', "et User Stats"},
    {'S', "earch Name"},     {'C', "hall User"},       {'A', "ccept Chall"},
    {'H', "elp"},            {'I', "nformation"},      {'Q', "uit Chall"},
}};

constexpr std::array<int, 3> kColumns = {35, 52, 66};

}  // namespace

void SetMenuItems(Menu& menu, MenuKind kind) {
  const auto& names = kind == MenuKind::Main ? kMainItems : kChallengeItems;
  for (std::size_t i = 0; i < names.size(); ++i) {
    menu.hotKeys[i] = names[i].hotKey;
    // Only the foreground colour is set here, so the green background HighlightItem sends first
    // stays under the whole name.
    menu.items[i] = "\x1b[36m" + std::string(1, names[i].hotKey) + "\x1b[31m" + names[i].rest;
  }
}

char HotKey(const Menu& menu, int item) { return menu.hotKeys[static_cast<std::size_t>(item - 1)]; }

// Item 6 gives (6 - 1) / 3 = 1, column 52, and its row is 5 + 5 % 3 = 7.
int ItemColumn(int item) { return kColumns[static_cast<std::size_t>((item - 1) / 3)]; }
int ItemRow(int item) { return 5 + (item - 1) % 3; }

int MoveItem(int item, Move move) {
  int column = (item - 1) / 3;  // 0 left, 1 middle, 2 right
  int row = (item - 1) % 3;     // 0 top, 1 middle, 2 bottom
  switch (move) {
    // Adding 2 steps back by one without going negative: left from item 1 goes to column 2, which
    // is item 7.
    case Move::Left: column = (column + 2) % 3; break;
    case Move::Right: column = (column + 1) % 3; break;
    case Move::Up: row = (row + 2) % 3; break;
    case Move::Down: row = (row + 1) % 3; break;
  }
  return column * 3 + row + 1;
}

void HighlightItem(terminal::Terminal& terminal, const Menu& menu, int item) {
  // The closing reset keeps the green from running into the next item, since PlainItem sets no
  // background.
  terminal.WriteAt(ItemColumn(item), ItemRow(item), "\x1b[31;1;42m" + menu.items[static_cast<std::size_t>(item - 1)] + "\x1b[0m");
}

void PlainItem(terminal::Terminal& terminal, const Menu& menu, int item) {
  terminal.WriteAt(ItemColumn(item), ItemRow(item), "\x1b[1m" + menu.items[static_cast<std::size_t>(item - 1)]);
}

void DrawMenuPanel(terminal::Terminal& terminal, const Menu& menu, const std::string& title) {
  ClearMenuPanel(terminal);
  terminal.WriteAt(33, 2, " \x1b[15C\x1b[45m   \x1b[0;1;33;45m" + title + "   \x1b[30;40m\xDC");
  // The shadow is 15 wide to match the title bar: three blanks, a title of nine letters and three
  // blanks. A title of another length needs another width.
  terminal.WriteAt(33, 3, " \x1b[16C" + std::string(15, '\xDF') + "\x1b[1m");
  for (int item = 1; item <= 9; ++item) PlainItem(terminal, menu, item);
  terminal.WriteAt(33, 10, "\x1b[0;36m Use Arrow Keys to Move - <Enter> to Select  ");
}

void ClearMenuPanel(terminal::Terminal& terminal) {
  terminal.MoveCursor(kRightPanelTop.column, kRightPanelTop.row);
  terminal.WriteText(std::string(45, ' '));
  for (int row = kRightPanelTop.row + 1; row <= kRightPanelLastRow; ++row) {
    terminal.MoveCursor(kRightPanelTop.column, row);
    terminal.WriteText(std::string(47, ' '));
  }
}

int ChooseItem(terminal::Terminal& terminal, const Menu& menu) {
  // Enter pressed at once returns item 2; the loop itself draws no bar before the first move.
  int current = 2;
  auto moveTo = [&](int next) {
    // Plain comes before highlight so that a hot key for the current item still leaves it lit.
    PlainItem(terminal, menu, current);
    current = next;
    HighlightItem(terminal, menu, current);
  };
  uint8_t key = 0;
  do {
    key = AsciiUpper(terminal.GetKey());
    // An extended key carries a scan code, not a character, so even one that moves nothing is kept
    // from the hot key search.
    bool arrow = terminal.LastKeyWasExtended();
    if (arrow) {
      switch (key) {
        case terminal::kScanLeft: moveTo(MoveItem(current, Move::Left)); break;
        case terminal::kScanRight: moveTo(MoveItem(current, Move::Right)); break;
        case terminal::kScanUp: moveTo(MoveItem(current, Move::Up)); break;
        case terminal::kScanDown: moveTo(MoveItem(current, Move::Down)); break;
        default: break;
      }
    }
    // Arrows can also arrive as an escape sequence. Its letter is not put in key, so the A, C or D
    // of an arrow cannot choose an item.
    if (key == terminal::kEscape) {
      arrow = true;
      switch (terminal.ReadArrowLetter()) {
        case 'D': moveTo(MoveItem(current, Move::Left)); break;
        case 'C': moveTo(MoveItem(current, Move::Right)); break;
        case 'A': moveTo(MoveItem(current, Move::Up)); break;
        case 'B': moveTo(MoveItem(current, Move::Down)); break;
        default: break;
      }
    }
    if (!arrow) {
      for (int item = 1; item <= 9; ++item) {
        if (static_cast<char>(key) == HotKey(menu, item)) {
          moveTo(item);
          // A hot key counts as moving to the item and pressing Enter, which ends the loop.
          key = terminal::kEnter;
          break;
        }
      }
    }
  } while (key != terminal::kEnter);
  return current;
}

}  // namespace kestrine::screens
