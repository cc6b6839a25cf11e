/*
 * Draws the nine-item menus and turns keys into an item number. Items are numbered down the
 * columns, and ItemColumn, ItemRow and MoveItem all rest on that numbering. ChooseItem moves the
 * light bar by redrawing the old item plain and the new one highlighted, until Enter or a hot key
 * ends the loop. The texts come from the Menu passed in, so SetMenuItems must have filled it
 * first.
 */
#include "door/screens/menu.h"

#include "common/ascii.h"

#include "door/screens/screen_places.h"

namespace kestrine::screens {

namespace {

// Each text opens with a five-byte colour sequence, so the hot key is at index 5, where HotKey
// looks for it. A longer or shorter opening sequence would break the key. Hot keys must differ
// within a menu, since the first match wins, and letters must be capitals because typed keys are
// upper-cased.
constexpr std::array<const char*, 9> kMainItems = {
    "\x1b[36mC\x1b[31mhange Bet",     "\x1b[36mD\x1b[31meal Hand",    "\x1b[36mR\x1b[31mefresh Screen",
    "\x1b[36mV\x1b[31miew Values",    "\x1b[36mT\x1b[31mop Winners",  "\x1b[36mN\x1b[31mear Ranks",
    "\x1b[36m+\x1b[31mChallenge",     "\x1b[36mY\x1b[31mour Stats",   "\x1b[36mQ\x1b[31muit Poker",
};

constexpr std::array<const char*, 9> kChallengeItems = {
    "\x1b[36mL\x1b[31mist Users    ", "\x1b[36mR\x1b[31mesults of Chall", "\x1b[36mG\x1b[31met User Stats",
    "\x1b[36mS\x1b[31mearch Name",     "\x1b[36mC\x1b[31mhall User",       "\x1b[36mA\x1b[31mccept Chall",
    "\x1b[36mH\x1b[31melp",            "\x1b[36mI\x1b[31mnformation",      "\x1b[36mQ\x1b[31muit Chall",
};

constexpr std::array<int, 3> kColumns = {35, 52, 66};

}  // namespace

void SetMenuItems(Menu& menu, MenuKind kind) {
  const auto& texts = kind == MenuKind::Main ? kMainItems : kChallengeItems;
  for (std::size_t i = 0; i < texts.size(); ++i) menu.items[i] = texts[i];
}

char HotKey(const Menu& menu, int item) {
  const std::string& text = menu.items[static_cast<std::size_t>(item - 1)];
  return text.size() > 5 ? text[5] : '\0';
}

int ItemColumn(int item) { return kColumns[static_cast<std::size_t>((item - 1) / 3)]; }
int ItemRow(int item) { return 5 + (item - 1) % 3; }

// Splits the item into column and row, moves one of them modulo 3 and joins them again. Adding 2
// steps back by one without going negative. Right from item 8 (column 2, row 1) gives column 0, so
// 0 * 3 + 1 + 1 = item 2; Up from item 1 gives item 3.
int MoveItem(int item, Move move) {
  int column = (item - 1) / 3;  // 0 left, 1 middle, 2 right
  int row = (item - 1) % 3;     // 0 top, 1 middle, 2 bottom
  switch (move) {
    case Move::Left: column = (column + 2) % 3; break;
    case Move::Right: column = (column + 1) % 3; break;
    case Move::Up: row = (row + 2) % 3; break;
    case Move::Down: row = (row + 1) % 3; break;
  }
  return column * 3 + row + 1;
}

void HighlightItem(terminal::Terminal& terminal, const Menu& menu, int item) {
  // The item's own sequences change only the foreground, so the green background lasts to the end
  // of the text. The closing reset keeps it out of whatever is written next, including PlainItem,
  // which sets no background.
  terminal.WriteAt(ItemColumn(item), ItemRow(item), "\x1b[31;1;42m" + menu.items[static_cast<std::size_t>(item - 1)] + "\x1b[0m");
}

void PlainItem(terminal::Terminal& terminal, const Menu& menu, int item) {
  terminal.WriteAt(ItemColumn(item), ItemRow(item), "\x1b[1m" + menu.items[static_cast<std::size_t>(item - 1)]);
}

void DrawMenuPanel(terminal::Terminal& terminal, const Menu& menu, const std::string& title) {
  ClearMenuPanel(terminal);
  terminal.WriteAt(33, 2, " \x1b[15C\x1b[45m   \x1b[0;1;33;45m" + title + "   \x1b[30;40m\xDC");
  // The shadow under the title, one column to the right of it. Its 15 characters match a
  // nine-letter title with three blanks on either side; a title of another length would need
  // another width.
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

// The caller must have highlighted item 2 beforehand, because the loop starts there and draws
// nothing until the bar moves.
int ChooseItem(terminal::Terminal& terminal, const Menu& menu) {
  int current = 2;
  auto moveTo = [&](int next) {
    PlainItem(terminal, menu, current);
    current = next;
    HighlightItem(terminal, menu, current);
  };
  uint8_t key = 0;
  do {
    key = AsciiUpper(terminal.GetKey());
    // A scan code can equal a letter's code (Left is 'K'), so this flag decides whether the key is
    // an arrow or a possible hot key.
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
    if (key == terminal::kEscape) {
      // Set whatever letter follows, so that an escape sequence is not tried as a hot key.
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
          // A hot key selects at once: posing as Enter ends the outer loop, while the break leaves
          // only the search.
          key = terminal::kEnter;
          break;
        }
      }
    }
  } while (key != terminal::kEnter);
  return current;
}

}  // namespace kestrine::screens
