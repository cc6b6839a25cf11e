#pragma once
// A player's statistics as the stats screen shows them, places included.
#include <cstdint>

#include "common/real48.h"
#include "door/players/player_table.h"

namespace kestrine::players {

struct PlayerStats {
  uint16_t gamesPlayed = 0;
  uint16_t handsPlayed = 0;
  uint16_t handsWon = 0;
  Real48 challengeEarnings;
  Real48 averageWinPerHand;  // what the bank gained over the starting money, per hand
  Real48 winningAverage;     // hands won per hand played
  int averagePlace = 0;      // place by winning average; 0: too few hands to be placed
  int bankPlace = 0;         // place by bank
  Real48 largestWin;
  Real48 largestLoss;
  int playerCount = 0;
};

// The statistics of the table's entry at index. The places are counted (PlaceOf), not sorted
// for, so the table itself, and which entry is its current one, stay as they are; players
// with equal keys take their places in table order, which makes the place by bank in a table
// ranked by bank the one its lists show. Players with fewer than averageMinHands hands played
// are left out of the place by winning average (every record starts with one hand played and
// one won, which puts a newcomer at the top).
PlayerStats StatsOf(const PlayerTable& table, int index, Real48 startingMoney, int averageMinHands = 0);

}  // namespace kestrine::players
