/*
 * Gives checked access to the table's entries and builds the records of new players. The
 * end-of-list entry is a member apart from the vector, so it follows the last player however many
 * are appended, and players() does not contain it.
 */
#include "door/players/player_table.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace kestrine::players {

PlayerRecord& PlayerTable::At(int index) {
  return const_cast<PlayerRecord&>(static_cast<const PlayerTable&>(*this).At(index));
}

const PlayerRecord& PlayerTable::At(int index) const {
  // In an empty table, index 1 is already the end-of-list entry.
  if (index >= 1 && index <= count()) return players_[static_cast<std::size_t>(index - 1)];
  if (index == count() + 1) return endOfList_;
  throw std::out_of_range("player table entry " + std::to_string(index));
}

bool FindCaller(const PlayerTable& table, std::string_view callerKey) {
  return std::any_of(table.players().begin(), table.players().end(),
                     [&](const PlayerRecord& record) { return HasName(record, callerKey); });
}

int16_t NextPlayerNumber(const PlayerTable& table) {
  // Starting from 0 makes an empty table give 1 and keeps negative numbers from counting.
  int highest = 0;
  for (const PlayerRecord& record : table.players()) highest = std::max<int>(highest, record.number);
  if (highest < INT16_MAX) return static_cast<int16_t>(highest + 1);
  // A number edited up to the top leaves no room above it: the lowest free one serves.
  for (int16_t candidate = 1; candidate < INT16_MAX; ++candidate) {
    // Numbers 1, 2 and 32767 give 3 here.
    if (std::none_of(table.players().begin(), table.players().end(),
                     [&](const PlayerRecord& record) { return record.number == candidate; })) {
      return candidate;
    }
  }
  return INT16_MAX;
}

int16_t MinutesWithinLimit(int32_t minutes, int16_t dailyLimit) {
  // std::clamp needs its lower bound not to exceed the upper, so a negative limit is raised to 0
  // first. With a limit of 60, 90 minutes become 60 and -5 become 0.
  const int32_t limit = std::max<int32_t>(dailyLimit, 0);
  return static_cast<int16_t>(std::clamp<int32_t>(minutes, 0, limit));
}

bool AddNewPlayer(PlayerTable& table, std::string_view callerKey, int16_t dailyLimit, int16_t bbsMinutes,
                  const StoredDay& today, Real48 startingMoney) {
  if (table.Full()) return false;
  PlayerRecord record;
  record.minutesLeft = MinutesWithinLimit(bbsMinutes, dailyLimit);
  today.StoreIn(record.lastDate);
  record.name.Assign(callerKey);
  record.bank = startingMoney;
  record.number = NextPlayerNumber(table);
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
  // Nothing is added to the players: this index reaches the separate entry, so a repeated call
  // just sets the same two fields again.
  PlayerRecord& entry = table.At(table.count() + 1);
  entry.name.Assign(kEndOfListName);
  entry.bank = Real48();
}

}  // namespace kestrine::players
