#pragma once
// Asking the caller for the bet per hand.
#include <functional>
#include <optional>
#include <string>

#include "common/real48.h"
#include "door/poker/table.h"
#include "door/terminal/terminal.h"

namespace kestrine::screens {

// The answer read as a bet: blanks removed anywhere, then a decimal number; no value when it
// does not read.
std::optional<Real48> ReadBetAnswer(const std::string& answer);

// Asks until a bet from 1 to the maximum the bank allows is given, and stores it in
// table.currentBet. A non-empty preset is tried first (a single blank never passes, so the
// prompt shows). refreshStatusPanel redraws the status panel with the new bet.
void EnterBet(terminal::Terminal& terminal, poker::PokerTable& table, Real48 bank, const std::string& preset,
              const std::function<void()>& refreshStatusPanel);

// The start-up form of the prompt: blue, up to 20 characters, nothing blanked.
void EnterFirstBet(terminal::Terminal& terminal, poker::PokerTable& table, Real48 bank);

}  // namespace kestrine::screens
