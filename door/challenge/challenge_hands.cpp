/*
 * Runs one side's five poker hands as a points contest on the call's table and terminal, moves the
 * stake once both scores are known, and shows the caller his result. Playing hands over only the
 * points. SettleChallenge compares the two scores in the record, writes the outcome into its
 * status and changes banks and earnings. The challengee's result screen reads that outcome back
 * from the status, so the record has to be settled first. Both result screens end by ranking the
 * players again by bank, so money moved before them shows in the caller's place.
 */
#include "door/challenge/challenge_hands.h"

#include <algorithm>
#include <string>

#include "common/blanks.h"
#include "door/challenge/challenge_names.h"
#include "door/challenge/challenge_panel.h"
#include "door/challenge/challenge_status.h"
#include "door/players/ranking.h"
#include "common/money_text.h"
#include "door/poker/pay_table.h"
#include "door/screens/card_drawing.h"
#include "door/screens/hand_messages.h"
#include "door/screens/hold_step.h"
#include "door/screens/menu.h"
#include "door/screens/prompts.h"
#include "door/screens/screen_places.h"

namespace kestrine::challenge {

namespace {

constexpr int kHandsInContest = 5;

int PlayFiveHands(ChallengeContext& context, ChallengeRole role, ContestProgress* progress) {
  terminal::Terminal& t = context.terminal;
  context.call.Shuffle(context.poker.deck);
  int total = 0;
  screens::ClearMenuPanel(t);
  t.WriteAt(49, 2, "\x1b[32mCHALLENGE HANDS");
  t.WriteAt(36, 10, "\x1b[32m-ODDS ARE POINTS--YOU MUST PLAY 5 HANDS");
  if (role == ChallengeRole::Challengee) t.WriteAt(44, 4, "\x1b[36m POINTS TO BEAT ->\x1b[33m ??");
  t.WriteAt(42, 6, "\x1b[36m HAND NUMBER  ->    of 5");
  t.WriteAt(42, 8, "TOTAL NUMBER OF POINTS ->");

  for (int hand = 1; hand <= kHandsInContest; ++hand) {
    // Column 59 falls in the gap left after the arrow in the line written at column 42.
    t.WriteAt(59, 6, std::to_string(hand));
    screens::DealHand(t, context.poker);
    screens::EvaluateHand(t, context.poker);
    screens::ChooseHolds(t, context.poker);
    int points = poker::ChallengePoints(context.poker.handClass);
    // The records hold 8 bits: a total beyond that stays at the most they can hold.
    total = std::min(total + points, kMostPoints);
    // Brought up to date before the prompt below waits for Enter, so a call that ends at that
    // prompt already has this hand counted.
    if (progress != nullptr) {
      progress->hands = hand;
      // The cast loses nothing because of the cap: 250 points and a hand of 20 give 255, where an
      // uncapped 270 would be stored as 14.
      progress->points = static_cast<uint8_t>(total);
      if (progress->afterHand) progress->afterHand(*progress);
    }
    t.WriteAt(screens::kPromptPlace.column, screens::kPromptPlace.row, "\x1b[33;5m");
    t.WriteText("--- YOU WON " + std::to_string(points) + " POINT(S) ---");
    t.WriteText("\x1b[0m");
    screens::PressEnter(t, 45, 9);
    t.WriteAt(70, 8, std::to_string(total));
    screens::RestoreShading(t, "\x1b[0;32m", "\x1b[1m");
    t.WriteAt(45, 9, std::string(26, ' '));
    context.watchdog.DrawTimeLeft();
  }
  return total;
}

void ShowOutcome(ChallengeContext& context, const ChallengeRecord& record, std::string_view challengerName) {
  terminal::Terminal& t = context.terminal;
  screens::ClearMenuPanel(t);
  t.WriteAt(45, 2, "\x1b[37m CHALLENGE RESULTS");
  t.WriteAt(40, 4, "\x1b[34m" + std::string(challengerName) + " HAD " +
                      std::to_string(record.challengerPoints) + " POINTS");
  t.WriteAt(40, 6, "\x1b[35m YOU RECEIVED        " + std::to_string(record.challengeePoints) +
                      " POINTS");
  // A status that holds no outcome is shown as a tie.
  switch (ChallengeStatus::Decode(record.status).Outcome().value_or(ChallengeOutcome::Tie)) {
    case ChallengeOutcome::ChallengeeWon:
      t.WriteAt(45, 7, "\x1b[37;5m YOU WON THE CHALLENGE \x1b[0;1m");
      t.WriteAt(47, 9, "\x1b[36m YOU RECEIVE $\x1b[34m " +
                          WithoutBlanks(MoneyText(record.stake, 15)));
      screens::PressEnter(t, 44, 10);
      break;
    case ChallengeOutcome::ChallengeeLost:
      t.WriteAt(41, 8, "\x1b[31m  YOU LOST THE CHALLENGE!!");
      t.WriteAt(47, 9, "\x1b[36m YOU LOSE $ " + WithoutBlanks(MoneyText(record.stake, 13)));
      screens::PressEnter(t, 44, 10);
      break;
    default:
      t.WriteAt(41, 8, "\x1b[36m IT WAS A TIE NOBODY WINS");
      screens::PressEnter(t, 44, 10);
      screens::ClearMenuPanel(t);
      break;
  }
}

// The banks may have moved: the caller's place with them.
void Rerank(ChallengeContext& context) {
  players::PlayerTable& table = context.players;
  players::RankPlayers(table, table.Current().name.Text(), players::RankKey::ByBank);
  // Comes after the ranking, so that the panel is drawn from the new places.
  context.call.RefreshStatusPanel();
}

// The challengee has seen the outcome he has just played.
uint8_t SettledStatus(ChallengeOutcome outcome) {
  return ChallengeStatus(outcome, ChallengeStage::SeenByChallengee).Encode();
}

}  // namespace

// Needs both scores in the record, and must run once for each contest, as every call moves the
// stake again. With a stake of 100, a winning challengee gains 100 in bank and earnings, and the
// challenger's earnings drop by 100 while his bank stays. A losing challengee pays 100, and the
// challenger's bank gets 200, of which 100 counts as earnings.
void SettleChallenge(players::PlayerTable& table, players::PlayerRecord& challengee,
                     ChallengeRecord& record) {
  const Real48 stake = record.stake;
  if (record.challengeePoints > record.challengerPoints) {
    record.status = SettledStatus(ChallengeOutcome::ChallengeeWon);
    challengee.challengeEarnings += stake;
    challengee.bank += stake;
    // The challenger's bank paid the stake when he issued the challenge.
    CreditPlayer(table, record.challenger, Real48(), -stake);
  } else if (record.challengeePoints < record.challengerPoints) {
    record.status = SettledStatus(ChallengeOutcome::ChallengeeLost);
    challengee.bank -= stake;
    challengee.challengeEarnings -= stake;
    // His own stake back and the challengee's.
    CreditPlayer(table, record.challenger, stake + stake, stake);
  } else {
    record.status = SettledStatus(ChallengeOutcome::Tie);
    // Only the challenger had paid in advance, so a tie gives him his stake back and leaves the
    // challengee's bank and both earnings as they were.
    CreditPlayer(table, record.challenger, stake, Real48());
  }
}

uint8_t PlayChallengeHands(ChallengeContext& context, ChallengeRole role, ContestProgress* progress) {
  return static_cast<uint8_t>(PlayFiveHands(context, role, progress));
}

void ShowChallengerPoints(ChallengeContext& context, uint8_t points) {
  terminal::Terminal& t = context.terminal;
  // Written over the contest's panel: row 4 is free there, as the points to beat are drawn for the
  // challengee alone.
  t.WriteAt(45, 4, "\x1b[31;5m YOU RECIEVED " + std::to_string(points) + " POINTS \x1b[0m");
  screens::PressEnter(t, 44, 9);
  Rerank(context);
}

void ShowChallengeeOutcome(ChallengeContext& context, const ChallengeRecord& record, std::string_view challengerName) {
  ShowOutcome(context, record, challengerName);
  Rerank(context);
}

}  // namespace kestrine::challenge
