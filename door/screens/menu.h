#pragma once
// The light-bar menus of the right-hand panel: the main menu and the challenge menu share
// one set of nine item texts, three columns of three.
#include <array>
#include <string>

#include "door/terminal/terminal.h"

namespace kestrine::screens {

enum class MenuKind { Main, Challenge };

struct Menu {
  std::array<std::string, 9> items;  // item k is items[k - 1], as the menu draws it
  std::array<char, 9> hotKeys{};     // the key that chooses item k, shown first in its name
};

void SetMenuItems(Menu& menu, MenuKind kind);
// The key that chooses the item.
char HotKey(const Menu& menu, int item);
// Where item k stands on the screen.
int ItemColumn(int item);
int ItemRow(int item);
// The item reached from item by a move of the light bar (wrapping within a row or column).
enum class Move { Left, Right, Up, Down };
int MoveItem(int item, Move move);

void HighlightItem(terminal::Terminal& terminal, const Menu& menu, int item);
void PlainItem(terminal::Terminal& terminal, const Menu& menu, int item);
void DrawMenuPanel(terminal::Terminal& terminal, const Menu& menu, const std::string& title);
// Blanks the right-hand panel the menu stands in, for a screen that uses it.
void ClearMenuPanel(terminal::Terminal& terminal);
// The light-bar loop; the chosen item, 1 to 9.
int ChooseItem(terminal::Terminal& terminal, const Menu& menu);

// The items by name, numbered as they stand: down the three columns from the left.
enum class MainItem {
  ChangeBet = 1, DealHand, RefreshScreen, ViewValues, TopWinners, NearRanks, Challenge, YourStats, Quit
};
enum class ChallengeItem {
  ListUsers = 1, Results, UserStats, SearchName, ChallengeUser, AcceptChallenges, Help, Information, Quit
};
constexpr int ItemNumber(MainItem item) { return static_cast<int>(item); }
constexpr int ItemNumber(ChallengeItem item) { return static_cast<int>(item); }

inline constexpr const char* kMainMenuTitle = "MAIN MENU";
inline constexpr const char* kChallengeMenuTitle = "CHALLENGE";

}  // namespace kestrine::screens
