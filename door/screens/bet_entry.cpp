/*
 * Prompts until the answer is a number from 1 to the bank's maximum, then stores it in
 * table.currentBet. Both prompts use ReadBetAnswer and Acceptable, so they judge an answer alike.
 * EnterFirstBet also empties the hand, while EnterBet can take a preset and ends by blanking its
 * two rows and refreshing the status panel.
 */
#include "door/screens/bet_entry.h"

#include <optional>

#include "common/blanks.h"
#include "common/numbers.h"
#include "door/poker/maximum_bet.h"
#include "common/money_text.h"

namespace kestrine::screens {

namespace {

const std::string kBlankPromptRow(44, ' ');

bool Acceptable(const std::optional<Real48>& bet, Real48 maxBet) {
  // An answer that did not read fails first, so an empty optional is never dereferenced.
  return bet && *bet >= Real48::FromDouble(1.0) && *bet <= maxBet;
}

}  // namespace

std::optional<Real48> ReadBetAnswer(const std::string& answer) {
  std::optional<double> value = ReadDecimalNumber(WithoutBlanks(answer));
  if (!value) return std::nullopt;
  return Real48::FromDouble(*value);
}

void EnterBet(terminal::Terminal& terminal, poker::PokerTable& table, Real48 bank, const std::string& preset,
              const std::function<void()>& refreshStatusPanel) {
  std::string presetAnswer = preset;
  for (;;) {
    Real48 maxBet = poker::MaximumBet(bank);
    std::string answer;
    if (!presetAnswer.empty()) {
      // Only five characters of a preset count: "123456" is tried as 12345.
      answer = presetAnswer.substr(0, 5);
    } else {
      terminal.WriteAt(35, 8, kBlankPromptRow);
      terminal.WriteAt(35, 9, "\x1b[33m");
      terminal.WriteAt(35, 8, "Enter amount to bet on each hand (1-" + MaxBetText(maxBet) + ")");
      terminal.WriteAt(40, 9, " -> ");
      answer = terminal.ReadLine(15);
      terminal.WriteAt(44, 9, std::string(11, ' '));
    }
    std::optional<Real48> bet = ReadBetAnswer(answer);
    if (!Acceptable(bet, maxBet)) {
      // A refused preset is dropped; otherwise the loop would try it again forever instead of
      // asking the caller.
      presetAnswer.clear();
      continue;
    }
    table.currentBet = *bet;
    break;
  }
  terminal.WriteAt(35, 8, kBlankPromptRow);
  terminal.WriteAt(35, 9, kBlankPromptRow);
  refreshStatusPanel();
}

void EnterFirstBet(terminal::Terminal& terminal, poker::PokerTable& table, Real48 bank) {
  Real48 maxBet = poker::MaximumBet(bank);
  std::string maxBetText = MaxBetText(maxBet);
  table.hand = poker::Hand{};
  for (;;) {
    terminal.WriteAt(35, 8, "\x1b[34mEnter amount to bet on each hand (1-" + maxBetText + ")");
    terminal.WriteAt(40, 9, " -> ");
    std::string answer = terminal.ReadLine(20);
    terminal.WriteAt(44, 9, std::string(11, ' '));
    std::optional<Real48> bet = ReadBetAnswer(answer);
    if (Acceptable(bet, maxBet)) {
      table.currentBet = *bet;
      return;
    }
  }
}

}  // namespace kestrine::screens
