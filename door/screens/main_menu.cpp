/*
 * Carries out one main menu choice per call and redraws the parts of the screen that the choice
 * covered. MainMenuChoice gets an item number from ChooseItem and branches on it; the challenge
 * menu runs its own loop inside that call. Both menus use the single s.menu, so whoever swaps its
 * items must put the main ones back before returning.
 */
#include "door/screens/main_menu.h"

#include "common/ascii.h"
#include "door/challenge/challenge_menu.h"
#include "door/core/end_call.h"
#include "door/players/stats_screens.h"
#include "door/poker/bet_entry.h"
#include "door/poker/pay_table.h"
#include "door/poker/play_hand.h"
#include "door/screens/pictures.h"
#include "door/screens/status_panel.h"
#include "door/terminal/exits.h"

namespace kestrine::screens {

namespace {

// Fills s.menu with the challenge items, loops until item 9 is chosen, then restores the main
// items. SetMenuItems comes before DrawMenuPanel both times because the panel is drawn from the
// texts held in the menu.
void RunChallengeMenu(core::CallState& s) {
  terminal::Terminal& t = s.terminal;
  PlainItem(t, s.menu, 7);
  SetMenuItems(s.menu, MenuKind::Challenge);
  DrawMenuPanel(t, s.menu, kChallengeMenuTitle);
  challenge::ChallengeContext context = challenge::MakeChallengeContext(s);
  for (;;) {
    // ChooseItem starts on item 2 without drawing it, so the bar has to be put there before each
    // call.
    HighlightItem(t, s.menu, 2);
    int item = ChooseItem(t, s.menu);
    if (item == 9) break;
    challenge::RunChallengeItem(context, item);
  }
  PlainItem(t, s.menu, 9);
  SetMenuItems(s.menu, MenuKind::Main);
  DrawMenuPanel(t, s.menu, kMainMenuTitle);
}

void AskQuit(core::CallState& s) {
  terminal::Terminal& t = s.terminal;
  t.WriteAt(35, 9, "\x1b[32m Are you sure (Y,N)?                       ");
  t.MoveCursor(57, 9);
  std::string answer = t.ReadLine(3);
  // An empty answer is no error: answer[0] is then the terminating null character, which counts as
  // a no.
  if (AsciiUpper(answer[0]) == 'Y') terminal::RequestEndCall(terminal::EndReason::Quit);
  // The 36 blanks clear columns 35 to 70, which takes in both the question and the three-character
  // answer at column 57.
  t.WriteAt(35, 9, std::string(36, ' '));
  PlainItem(t, s.menu, 9);
}

}  // namespace

void RestoreShading(terminal::Terminal& terminal, const char* colours) {
  terminal.WriteAt(27, 12, std::string(colours) + std::string(39, '\xB0'));
}

void RefreshStatusPanel(core::CallState& s) {
  DrawStatusPanel(s.terminal, s.players.currentIndex, s.Caller().bank, s.poker.currentBet);
}

void RefreshScreen(core::CallState& s) {
  terminal::Terminal& t = s.terminal;
  // The order matters: the screen is cleared, the picture is sent, and only then are the name,
  // panel and player count written on top of it. Values written earlier would be lost under the
  // picture.
  t.WriteText("\x1b[2J");
  DrawMainScreenPicture(t);
  t.port().DrainOutput(6);
  t.WriteAt(10, 5, "\x1b[33;1m" + s.shownName);
  RefreshStatusPanel(s);
  t.WriteAt(24, 6, "\x1b[1;32m" + std::to_string(s.players.count()));
  DrawSysopLine(t.console(), s.config.portLine, s.SpeedText());
}

void MainMenuChoice(core::CallState& s) {
  terminal::Terminal& t = s.terminal;
  HighlightItem(t, s.menu, 2);
  int item = ChooseItem(t, s.menu);
  switch (item) {
    case 1:
      // The lambda lets the bet entry redraw the status panel without knowing the call state. It
      // captures s by reference, so it must not outlive this call.
      poker::EnterBet(t, s.poker, s.Caller().bank, "", [&s] { RefreshStatusPanel(s); });
      PlainItem(t, s.menu, 1);
      HighlightItem(t, s.menu, 2);
      break;
    case 2: {
      poker::MoneyHand hand{t, s.poker, s.players, s.callerKey, [&s] { RefreshStatusPanel(s); }};
      poker::PlayHand(hand);
      break;
    }
    case 3:
      RefreshScreen(s);
      break;
    case 4:
      poker::ShowPayTable(t);
      // The prompt covers the shaded bar and the pay table covers the menu, so both are redrawn
      // once Enter has been pressed.
      t.PressEnter(27, 12);
      RestoreShading(t, "\x1b[1;42m\x1b[0;32;40m");
      DrawMenuPanel(t, s.menu, kMainMenuTitle);
      break;
    case 5:
      players::ShowTopWinners(t, s.players);
      DrawMenuPanel(t, s.menu, kMainMenuTitle);
      break;
    case 6:
      players::ShowNearRanks(t, s.players);
      DrawMenuPanel(t, s.menu, kMainMenuTitle);
      break;
    case 7:
      RunChallengeMenu(s);
      break;
    case 8:
      players::ShowYourStats(t, s.players, s.config.startingMoney);
      t.PressEnter(27, 12);
      RestoreShading(t, "\x1b[0;32;40m");
      DrawMenuPanel(t, s.menu, kMainMenuTitle);
      break;
    case 9:
      AskQuit(s);
      break;
    default:
      break;
  }
}

}  // namespace kestrine::screens
