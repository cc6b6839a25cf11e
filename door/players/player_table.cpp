/*
 * Looks up table entries by 1-based index, finds a caller by exact key and builds a newcomer's
 * record. AddNewPlayer does not look for the key first, so FindCaller has to be asked beforehand
 * or one name can get two records. AppendEndOfList writes to the spare entry kept outside the
 * vector, so count() stays the same.
 */
#include "door/players/player_table.h"

#include "door/players/player_merge.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace kestrine::players {

PlayerRecord& PlayerTable::At(int index) {
  return const_cast<PlayerRecord&>(static_cast<const PlayerTable&>(*this).At(index));
}

const PlayerRecord& PlayerTable::At(int index) const {
  // With 3 players, 1 to 3 reach the vector's slots 0 to 2, 4 gives endOfList_, and 0 or 5 throws.
  if (index >= 1 && index <= count()) return players_[static_cast<std::size_t>(index - 1)];
  if (index == count() + 1) return endOfList_;
  throw std::out_of_range("player table entry " + std::to_string(index));
}

bool FindCaller(const PlayerTable& table, std::string_view callerKey) {
  return std::any_of(table.players().begin(), table.players().end(),
                     [&](const PlayerRecord& record) { return HasName(record, callerKey); });
}

bool AddNewPlayer(PlayerTable& table, std::string_view callerKey, int16_t dailyLimit, int16_t bbsMinutes,
                  std::string_view todayText, Real48 startingMoney) {
  if (table.Full()) return false;
  PlayerRecord record;
  record.minutesLeft = std::min(dailyLimit, bbsMinutes);
  record.lastDate.Assign(todayText);
  record.name.Assign(callerKey);
  record.bank = startingMoney;
  // Worked out before Append, while the table holds only the earlier players.
  record.number = static_cast<int16_t>(NextPlayerNumber(table.players()));
  record.gamesPlayed = 1;
  record.handsPlayed = 1;
  record.handsWon = 1;
  record.largestWin = Real48::FromDouble(1.0);
  record.largestLoss = Real48();
  record.reserved = 0;
  record.challengeEarnings = Real48();
  table.Append(record);
  return true;
}

void AppendEndOfList(PlayerTable& table) {
  PlayerRecord& entry = table.At(table.count() + 1);
  entry.name.Assign(kEndOfListName);
  entry.bank = Real48();
}

}  // namespace kestrine::players
