/*
 * Gathers one player's figures into a separate struct, copying the counters from his entry and
 * working out the averages and places against the table.
 */
#include "door/players/player_stats.h"

#include "door/players/ranking.h"

namespace kestrine::players {

PlayerStats StatsOf(const PlayerTable& table, int index, Real48 startingMoney, int averageMinHands) {
  const PlayerRecord& p = table.At(index);
  PlayerStats stats;
  stats.gamesPlayed = p.gamesPlayed;
  stats.handsPlayed = p.handsPlayed;
  stats.handsWon = p.handsWon;
  stats.challengeEarnings = p.challengeEarnings;
  // A counter that has wrapped round to 0 shows an average of 0 rather than dividing by it.
  if (p.handsPlayed != 0) stats.averageWinPerHand = (p.bank - startingMoney) / Real48::FromDouble(p.handsPlayed);
  stats.winningAverage = WinningAverage(p);
  // A minimum of 0 or less places everyone. With a minimum of 10, a player with 9 hands gets 0,
  // which cannot be mistaken for a place, since PlaceOf counts from 1.
  const bool placedByAverage = averageMinHands <= 0 || p.handsPlayed >= averageMinHands;
  stats.averagePlace = placedByAverage ? PlaceOf(table, index, RankKey::ByWinningAverage, averageMinHands) : 0;
  stats.bankPlace = PlaceOf(table, index, RankKey::ByBank);
  stats.largestWin = p.largestWin;
  stats.largestLoss = p.largestLoss;
  stats.playerCount = table.count();
  return stats;
}

}  // namespace kestrine::players
