#include "door/players/player_stats.h"

#include <string>
#include <vector>

#include "door/players/ranking.h"

namespace kestrine::players {

namespace {

// The entry's place by winning average among the players with at least minHands hands; 0 when
// it has fewer itself.
int AveragePlace(const PlayerTable& table, int index, int minHands) {
  const PlayerRecord& subject = table.At(index);
  if (subject.handsPlayed < minHands) return 0;
  std::vector<PlayerRecord> placed;
  for (int i = 1; i <= table.count(); ++i) {
    if (i != index && table.At(i).handsPlayed >= minHands) placed.push_back(table.At(i));
  }
  placed.push_back(subject);
  PlayerTable ranked(std::move(placed));
  ranked.currentIndex = ranked.count();
  RankPlayers(ranked, subject.name.Text(), RankKey::ByWinningAverage);
  return ranked.currentIndex;
}

}  // namespace

PlayerStats StatsOf(const PlayerTable& table, int index, Real48 startingMoney, int averageMinHands) {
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
  stats.averagePlace = averageMinHands > 0 ? AveragePlace(table, index, averageMinHands) : ranked.currentIndex;
  RankPlayers(ranked, ranked.Current().name.Text(), RankKey::ByBank);
  stats.largestWin = ranked.Current().largestWin;
  stats.largestLoss = ranked.Current().largestLoss;
  stats.bankPlace = ranked.currentIndex;
  stats.playerCount = ranked.count();
  return stats;
}

}  // namespace kestrine::players
