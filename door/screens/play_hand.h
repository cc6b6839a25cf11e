#pragma once
// A hand of five-card draw played for the bet against the house.
#include <functional>
#include <string>

#include "door/players/player_table.h"
#include "door/poker/hand_class.h"
#include "door/poker/money_hand_rules.h"
#include "door/poker/table.h"
#include "door/terminal/exits.h"
#include "door/terminal/terminal.h"

namespace kestrine::screens {

// What a hand played for money needs besides the cards: the players (the caller is the entry
// at the current index), the caller's name to find him again after a sort, and the redraw of
// the status panel.
struct MoneyHand {
  terminal::Terminal& terminal;
  poker::PokerTable& table;
  players::PlayerTable& players;
  const std::string& callerKey;
  std::function<void()> refreshStatusPanel;
  // When set, a hand that the call's end cuts short (its cards dealt, not yet settled) is
  // settled as it stands, the bet paid or taken by the pay table, and told here; otherwise
  // nothing of it counts and the bet stays.
  std::function<void(terminal::EndReason, const poker::HandOutcome&)> settledAtTheEnd = {};
  // Told once the cards are dealt and before the caller sees them, once they are drawn and
  // before the result is shown, and once the hand is settled: where a hand in progress is
  // noted for the next call, should a kill end this one.
  std::function<void()> dealt = {};
  std::function<void()> drawn = {};
  std::function<void()> settled = {};
};

// Deals, lets the caller hold and drop, and settles the hand: pays it, shows its result,
// re-ranks the table and checks the bet, in that order.
void PlayHand(MoneyHand& hand);

// Pays the hand's class at the bet against the pay table into the caller's record (his bank,
// hands won and largest win or loss) and gives what it did. Nothing is drawn.
poker::HandOutcome PayHand(MoneyHand& hand, poker::HandClass handClass);

// The outcome's result line on the card table, the Enter prompt beside it, and the table as it
// was once Enter is pressed.
void ShowHandOutcome(terminal::Terminal& t, const poker::HandOutcome& outcome);

// Re-sorts the table when the caller passed a neighbour, and redraws the status panel.
void RankAfterHand(MoneyHand& hand);

// Asks for a new bet when the old one has grown too large for the bank.
void CheckBetAfterHand(MoneyHand& hand);

}  // namespace kestrine::screens
