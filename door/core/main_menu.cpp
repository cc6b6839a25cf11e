/*
 * Carries out one main menu choice at a time and tells its caller whether to stay or quit. Items
 * that cover the menu panel draw it again before they return. The challenge menu uses the same
 * s.menu, so it puts the main items back on leaving. Before the rankings and the statistics the
 * player file is looked at again, which can replace the whole table s.players: keep no reference
 * to a record across that.
 */
#include "door/core/main_menu.h"

#include "common/ascii.h"
#include "door/challenge/challenge_menu.h"
#include "door/core/challenge_context_of_call.h"
#include "door/core/end_call.h"
#include "door/core/fatal_error.h"
#include "door/core/money_hand_of_the_call.h"
#include "door/core/save_progress.h"
#include "door/core/status_panel_of_the_call.h"
#include "door/poker/deck.h"
#include "door/screens/bet_entry.h"
#include "door/screens/pay_table_screen.h"
#include "door/screens/play_hand.h"
#include "door/screens/prompts.h"
#include "door/screens/pictures.h"
#include "door/screens/stats_screens.h"
#include "door/screens/status_panel.h"
#include "door/terminal/exits.h"

namespace kestrine::core {

// The main menu is drawn with the screens' pieces throughout.
using namespace kestrine::screens;

namespace {

void RunChallengeMenu(CallState& s) {
  terminal::Terminal& t = s.terminal;
  // Done while s.menu still holds the main items: once they are replaced, this number would stand
  // for an item of the challenge menu.
  PlainItem(t, s.menu, ItemNumber(MainItem::Challenge));
  SetMenuItems(s.menu, MenuKind::Challenge);
  DrawMenuPanel(t, s.menu, kChallengeMenuTitle);
  CallServicesOfCall services(s);
  challenge::ChallengeContext context = MakeChallengeContext(s, services);
  for (;;) {
    // Each round starts from Results again, whichever item was run last.
    HighlightItem(t, s.menu, ItemNumber(ChallengeItem::Results));
    const auto item = static_cast<ChallengeItem>(ChooseItem(t, s.menu));
    if (item == ChallengeItem::Quit) break;
    challenge::RunChallengeItem(context, item);
  }
  // The same order as on the way in: the item is drawn plain first, then the items are changed.
  PlainItem(t, s.menu, ItemNumber(ChallengeItem::Quit));
  SetMenuItems(s.menu, MenuKind::Main);
  DrawMenuPanel(t, s.menu, kMainMenuTitle);
}

// True when the caller means it.
bool AskQuit(CallState& s) {
  terminal::Terminal& t = s.terminal;
  t.WriteAt(35, 9, "\x1b[32m Are you sure (Y,N)?                       ");
  t.MoveCursor(57, 9);
  std::string answer = t.ReadLine(3);
  // An empty answer is no error: answer[0] of an empty string is the null character, which is not
  // Y and so counts as no.
  if (AsciiUpper(answer[0]) == 'Y') return true;
  // 36 blanks from column 35 reach column 70, which wipes the question and the answer typed at
  // column 57.
  t.WriteAt(35, 9, std::string(36, ' '));
  PlainItem(t, s.menu, ItemNumber(MainItem::Quit));
  return false;
}

}  // namespace

void RefreshScreen(CallState& s) {
  terminal::Terminal& t = s.terminal;
  t.WriteText("\x1b[2J");
  DrawMainScreenPicture(t);
  t.port().CatchUp(6);
  // The name, the panel and the count of players are written over the picture, so they must follow
  // it.
  t.WriteAt(10, 5, "\x1b[33;1m" + s.shownName);
  RefreshStatusPanel(s);
  t.WriteAt(24, 6, "\x1b[1;32m" + std::to_string(s.players.count()));
  DrawSysopLine(t.console(), s.config.portLine, s.SpeedText());
}

MenuOutcome MainMenuChoice(CallState& s) {
  terminal::Terminal& t = s.terminal;
  HighlightItem(t, s.menu, ItemNumber(MainItem::DealHand));
  switch (static_cast<MainItem>(ChooseItem(t, s.menu))) {
    case MainItem::ChangeBet:
      EnterBet(t, s.poker, s.Caller().bank, "", [&s] { RefreshStatusPanel(s); });
      PlainItem(t, s.menu, ItemNumber(MainItem::ChangeBet));
      // The bet item was chosen, so the highlight is moved back to the deal, where the next choice
      // starts.
      HighlightItem(t, s.menu, ItemNumber(MainItem::DealHand));
      break;
    case MainItem::DealHand:
      PlayMoneyHand(s);
      break;
    case MainItem::RefreshScreen:
      RefreshScreen(s);
      break;
    case MainItem::ViewValues:
      ShowPayTable(t);
      screens::PressEnterAtPrompt(t);
      RestoreShading(t, "\x1b[1;42m\x1b[0;32;40m");
      DrawMenuPanel(t, s.menu, kMainMenuTitle);
      break;
    case MainItem::TopWinners:
      // True only when the file had changed and the table was rebuilt from it, so only then is
      // there something to redraw. An unchanged or unreadable file gives false, and the list comes
      // from the table as the call holds it.
      if (ReadPlayersAgain(s)) ShowPlayersReadAgain(s);
      ShowTopWinners(t, s.players);
      DrawMenuPanel(t, s.menu, kMainMenuTitle);
      break;
    case MainItem::NearRanks:
      if (ReadPlayersAgain(s)) ShowPlayersReadAgain(s);
      ShowNearRanks(t, s.players);
      DrawMenuPanel(t, s.menu, kMainMenuTitle);
      break;
    case MainItem::Challenge:
      RunChallengeMenu(s);
      break;
    case MainItem::YourStats:
      if (ReadPlayersAgain(s)) ShowPlayersReadAgain(s);
      // currentIndex is read after the look at the file, since a rebuilt table is ranked anew and
      // the caller may stand at another place.
      ShowYourStats(t, players::StatsOf(s.players, s.players.currentIndex, s.config.startingMoney,
                                        s.settings.averageMinHands));
      screens::PressEnterAtPrompt(t);
      RestoreShading(t, "\x1b[0;32;40m");
      DrawMenuPanel(t, s.menu, kMainMenuTitle);
      break;
    case MainItem::Quit:
      // Any answer but yes falls through to Stay.
      if (AskQuit(s)) return MenuOutcome::Quit;
      break;
    default:
      break;
  }
  return MenuOutcome::Stay;
}

}  // namespace kestrine::core
