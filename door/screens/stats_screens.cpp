/*
 * Fills the right-hand panel with ranking lines or one player's figures, writing straight over
 * what stood there. The two ranking lists take the table in the order it is already in, put one
 * entry on each row from row 2, blank the rows left over and hold the screen until Enter. The
 * statistics screen draws its labels first, sets the values over them and returns without waiting.
 */
#include "door/screens/stats_screens.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "common/blanks.h"
#include "door/players/ranking.h"
#include "door/screens/prompts.h"
#include "common/money_text.h"

namespace kestrine::screens {

using players::PlayerTable;
using players::RankingLine;
using players::RankingLineStyle;

namespace {

constexpr int kPanelColumn = 32;
constexpr int kLastPanelRow = 10;
constexpr int kShownPlaces = 9;
const std::string kBlankPanelRow(46, ' ');

constexpr RankingLineStyle kTopWinnersLine{"\x1b[36m #", "\x1b[35m ", false};
constexpr RankingLineStyle kNearRanksLine{"\x1b[35m  #", "\x1b[31m ", true};

// Does nothing when row is already past 10, as after a full list of nine, which ends with row 11.
void BlankRowsFrom(terminal::Terminal& terminal, int row) {
  for (; row <= kLastPanelRow; ++row) {
    terminal.MoveCursor(kPanelColumn, row);
    terminal.WriteText(kBlankPanelRow);
  }
}

void PromptAndShade(terminal::Terminal& terminal) {
  PressEnterAtPrompt(terminal);
  RestoreShading(terminal, "\x1b[0;32;40m");
}

}  // namespace

void ShowTopWinners(terminal::Terminal& terminal, const PlayerTable& table) {
  terminal.MoveCursor(kPanelColumn, 2);
  const int shown = std::min(table.count(), kShownPlaces);
  for (int i = 1; i <= shown; ++i) {
    if (i == 1) terminal.WriteText("\x1b[1;5;35m");
    // The 0 ends the blinking begun for first place; bold stays on for the lines that follow.
    if (i == 2) terminal.WriteText("\x1b[0;1;31m");
    terminal.WriteText(RankingLine(i, table.At(i), kTopWinnersLine));
    terminal.MoveCursor(kPanelColumn, i + 2);
  }
  // With four players the lines take rows 2 to 5, and rows 6 to 10 are cleared here.
  BlankRowsFrom(terminal, shown + 2);
  PromptAndShade(terminal);
}

void ShowNearRanks(terminal::Terminal& terminal, const PlayerTable& table) {
  terminal.MoveCursor(kPanelColumn, 2);
  terminal.WriteText("\x1b[1m");
  const int count = table.count();
  const int current = table.currentIndex;
  // Four places either side, cut at the ends of the table and not made up on the other side: of 20
  // players, place 10 shows 6 to 14, place 2 shows 1 to 6 and place 18 shows 14 to 20.
  int first = current - 4;
  int last = current + 4;
  if (current > count - 5) last = count;
  if (current < 5 || count < kShownPlaces) first = 1;

  int row = 2;
  for (int i = first; i <= last; ++i, ++row) {
    if (i == current) terminal.WriteText("\x1b[1;5;35m");
    if (i == current + 1) terminal.WriteText("\x1b[0;1;31m");
    terminal.WriteText(RankingLine(i, table.At(i), kNearRanksLine));
    terminal.MoveCursor(kPanelColumn, row + 1);
  }
  BlankRowsFrom(terminal, row);
  PromptAndShade(terminal);
}

std::string ThreeDecimalText(Real48 value) {
  // Exact: 40 significant bits times 1000 need at most 50.
  double thousandths = std::round(value.Value() * 1000.0);
  if (thousandths == 0) return "0.000";
  double magnitude = std::fabs(thousandths);
  double fraction = std::fmod(magnitude, 1000.0);
  char digits[400];
  // The sign is printed apart because a whole part of 0 would lose it: -0.475 splits into 0 and
  // 475.
  std::snprintf(digits, sizeof digits, "%s%.0f.%03d", thousandths < 0 ? "-" : "",
                (magnitude - fraction) / 1000.0, static_cast<int>(fraction));
  return digits;
}

void ShowYourStats(terminal::Terminal& terminal, const players::PlayerStats& stats) {
  static constexpr std::array<const char*, 9> kLabels = {
      " # of Games Played    # of Hands Played    ",
      "   ->                   ->                 ",
      " # of Hands WON       Challenge Earnings   ",
      "   ->                   ->$                ",
      " Winning Average      Avg. Win per hand    ",
      "   ->                   ->$                ",
      " Winning Avg. Rank    Largest WIN  $       ",
      "   ->                 Largest LOSS $       ",
      "      \x1b[36mUser Ranking: \x1b[0m                       ",
  };
  terminal.WriteText("\x1b[0;1;35m");
  // Label k lands on row k + 2, so the fixed rows of the values below depend on the order of the
  // labels.
  for (std::size_t k = 0; k < kLabels.size(); ++k) {
    terminal.MoveCursor(33, static_cast<int>(k) + 2);
    terminal.WriteText(kLabels[k]);
  }

  // The last label ends with a full reset, so bold must be set again.
  terminal.WriteText("\x1b[0;1;33m");
  terminal.WriteAt(38, 3, std::to_string(stats.gamesPlayed));
  terminal.WriteAt(59, 3, std::to_string(stats.handsPlayed));
  terminal.WriteAt(38, 5, std::to_string(stats.handsWon));

  terminal.WriteAt(59, 5, WithoutBlanks(MoneyText(stats.challengeEarnings, 15)));

  terminal.WriteAt(60, 7, MoneyText(stats.averageWinPerHand, 15));
  terminal.WriteAt(38, 7, ThreeDecimalText(stats.winningAverage));
  // An average place of zero or less is shown as a dash.
  terminal.WriteAt(38, 9, stats.averagePlace > 0 ? std::to_string(stats.averagePlace) : std::string("-"));
  terminal.WriteAt(69, 8, TwoDecimalText(stats.largestWin));
  terminal.WriteAt(69, 9, TwoDecimalText(stats.largestLoss));
  terminal.WriteAt(56, 10, std::to_string(stats.bankPlace) + " \x1b[36m out of \x1b[33m" + std::to_string(stats.playerCount));
}

}  // namespace kestrine::screens
