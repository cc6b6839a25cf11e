#pragma once
// The ranking sort that keeps the table in descending order of bank (or, for a moment,
// of winning average), and the line of a ranking list.
#include <string>
#include <string_view>

#include "common/real48.h"
#include "door/players/player_table.h"

namespace kestrine::players {

enum class RankKey { ByBank = 1, ByWinningAverage = 2 };

// handsWon / handsPlayed, both taken as Real48 first; 0 when no hand is counted (a counter
// that has wrapped round), never a division by zero.
Real48 WinningAverage(const PlayerRecord& record);

// Sorts entries 1 to count by the key, largest first (a Shell sort, not stable: equal keys
// may change places), then makes the last entry named exactly name the current one. The
// current index is left alone when no entry carries the name.
void RankPlayers(PlayerTable& table, std::string_view name, RankKey key);

// The place of the entry at index (1 to count + 1) among entries 1 to count ranked by the
// key, without a sort: one more than the entries with a larger key and those with an equal
// one before it, so that in a table the sort has just ranked it is the entry's own index.
// Only entries with at least minHands hands played count beside it.
int PlaceOf(const PlayerTable& table, int index, RankKey key, int minHands = 0);

// The name as ranking lists show it: its first 28 characters, zero bytes and control bytes
// as blanks.
std::string ShownName(const PlayerRecord& record);

// How one list writes its lines: the texts before the place and before the name, and
// whether the blank before the place gives way to the wider places (10 on, again 100 on),
// so that the names stay in one column.
struct RankingLineStyle {
  std::string_view beforePlace;
  std::string_view beforeName;
  bool keepNamesInColumn = false;
};

// place, shown name, "$ ", the bank to the nearest whole unit (at least 2 wide) and blanks
// up to 12 characters for money and filler together.
std::string RankingLine(int place, const PlayerRecord& entry, const RankingLineStyle& style);

}  // namespace kestrine::players
