#include "door/players/player_stats.h"

#include <string>

#include "door/players/ranking.h"

namespace kestrine::players {

PlayerStats StatsOf(const PlayerTable& table, int index, Real48 startingMoney) {
  PlayerTable ranked = table;
  ranked.currentIndex = index;
  const PlayerRecord& p = ranked.Current();
  PlayerStats stats;
  stats.gamesPlayed = p.gamesPlayed;
  stats.handsPlayed = p.handsPlayed;
  stats.handsWon = p.handsWon;
  stats.challengeEarnings = p.challengeEarnings;
  // A counter that has wrapped round to 0 shows an average of 0 rather than dividing by it.
  if (p.handsPlayed != 0) stats.averageWinPerHand = (p.bank - startingMoney) / Real48::FromDouble(p.handsPlayed);
  stats.winningAverage = WinningAverage(p);

  // p is a reference into the copy: the name is taken before the sort moves records about.
  const std::string name = p.name.Text();
  RankPlayers(ranked, name, RankKey::ByWinningAverage);
  stats.averagePlace = ranked.currentIndex;
  RankPlayers(ranked, ranked.Current().name.Text(), RankKey::ByBank);
  stats.largestWin = ranked.Current().largestWin;
  stats.largestLoss = ranked.Current().largestLoss;
  stats.bankPlace = ranked.currentIndex;
  stats.playerCount = ranked.count();
  return stats;
}

}  // namespace kestrine::players
