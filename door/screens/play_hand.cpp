#include "door/screens/play_hand.h"

#include "common/money_text.h"
#include "door/players/hand_outcome_record.h"
#include "door/players/ranking.h"
#include "door/poker/maximum_bet.h"
#include "door/poker/money_hand_rules.h"
#include "door/screens/bet_entry.h"
#include "door/screens/card_drawing.h"
#include "door/screens/hand_messages.h"
#include "door/screens/hold_step.h"
#include "door/screens/prompts.h"
#include "door/screens/screen_places.h"

namespace kestrine::screens {

namespace {

// Whether the caller's place no longer fits his bank: the player above has less, or the one
// below (the end-of-list entry, bank 0, below the last player) has more.
bool PassedNeighbour(players::PlayerTable& players) {
  int current = players.currentIndex;
  Real48 bank = players.At(current).bank;
  // The first place has nobody above it, hence the guard. Both comparisons are strict, so equal
  // banks cause no new ranking.
  if (current > 1 && players.At(current - 1).bank < bank) return true;
  return players.At(current + 1).bank > bank;
}

}  // namespace

void PlayHand(MoneyHand& hand) {
  players::PlayerRecord& caller = hand.players.At(hand.players.currentIndex);
  ++caller.handsPlayed;
  if (hand.table.deck.reshuffleNeeded) poker::ShuffleDeck(hand.table.deck, hand.terminal.clock());
  TakeHand(hand.terminal, hand.table);
  if (hand.dealt) hand.dealt();
  try {
    DrawHand(hand.terminal, hand.table);
    EvaluateHand(hand.terminal, hand.table);
    ChooseHolds(hand.terminal, hand.table);
  } catch (const terminal::EndCallRequest& end) {
    if (hand.settledAtTheEnd) {
      // The cards as they are: those dealt, or, once the draw has begun, those drawn too.
      const poker::HandOutcome outcome = PayHand(hand, poker::ClassifyHand(hand.table.hand));
      // The note stays until the end of the call saves the hand: a kill before that leaves
      // it for the next call, and a save that counts the hand makes the next call clear it.
      hand.settledAtTheEnd(end.reason, outcome);
    }
    throw;
  }
  if (hand.drawn) hand.drawn();
  ShowHandOutcome(hand.terminal, PayHand(hand, hand.table.handClass));
  RankAfterHand(hand);
  CheckBetAfterHand(hand);
  if (hand.settled) hand.settled();
  hand.refreshStatusPanel();
}

poker::HandOutcome PayHand(MoneyHand& hand, poker::HandClass handClass) {
  players::PlayerRecord& caller = hand.players.At(hand.players.currentIndex);
  const poker::HandOutcome outcome =
      poker::MoneyHandOutcome(hand.table.currentBet, handClass, players::MoneyStandingOf(caller));
  players::ApplyHandOutcome(caller, outcome.after);
  return outcome;
}

void ShowHandOutcome(terminal::Terminal& t, const poker::HandOutcome& outcome) {
  t.WriteAt(kPromptPlace.column, kPromptPlace.row, "\x1b[33;5m");
  std::string amountText = TwoDecimalText(outcome.amount).substr(0, 12);
  switch (outcome.verdict) {
    case poker::HandVerdict::BreakEven:
      t.WriteText("-+-+-  BREAK  EVEN  -+-+");
      break;
    case poker::HandVerdict::Winner:
      t.WriteText("--- WINNER   $ " + amountText + " ---");
      break;
    case poker::HandVerdict::Loser:
      t.WriteText("\x1b[35m\x1b[0m--- LOSER   $ " + amountText + " ---");
      break;
  }
  t.WriteText("\x1b[0m");
  screens::PressEnter(t, 45, 9);
  RestoreShading(t, "\x1b[0;32m");
  t.WriteAt(45, 9, std::string(26, ' '));
}

void RankAfterHand(MoneyHand& hand) {
  if (PassedNeighbour(hand.players)) {
    players::RankPlayers(hand.players, hand.callerKey, players::RankKey::ByBank);
  }
  hand.refreshStatusPanel();
}

void CheckBetAfterHand(MoneyHand& hand) {
  Real48 bank = hand.players.At(hand.players.currentIndex).bank;
  if (poker::UncappedMaximumBet(bank) < hand.table.currentBet && bank > Real48::FromDouble(50.0)) {
    EnterBet(hand.terminal, hand.table, bank, " ", hand.refreshStatusPanel);
  }
}

}  // namespace kestrine::screens
