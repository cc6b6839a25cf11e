#include "door/screens/status_panel.h"

#include <algorithm>

#include "common/money_text.h"
#include "door/players/bank_limits.h"

namespace kestrine::screens {

void DrawStatusPanel(terminal::Terminal& terminal, Watchdog& watchdog, int place, Real48 bank, Real48 currentBet) {
  terminal.WriteAt(15, 6, "\x1b[32;1m" + std::to_string(place) + " ");
  terminal.WriteAt(14, 7, "\x1b[36m" + MoneyText(std::min(bank, players::BankCeiling()), 14) + " ");
  terminal.WriteAt(18, 8, "\x1b[36m" + MoneyText(currentBet, 10) + " ");
  watchdog.DrawTimeLeft();
}

void DrawSysopLine(terminal::LocalConsole& console, const std::string& portLine, const std::string& speedText) {
  console.SetLocalColour(terminal::Colour::Blue, terminal::Colour::LightGrey);
  console.PlaceLocalCursor(1, terminal::kSysopLineRow);
  std::string line = " SysOp:   " + portLine + "-- Speed: " + speedText +
                     "   Ctrl-X = Hang Up    F1 = +1 Min.  F2 = -1 Min. ";
  // One row at most: a long port line must not run on into row 25 and scroll the screen.
  console.LocalWrite(line.substr(0, 80));
}

}  // namespace kestrine::screens
