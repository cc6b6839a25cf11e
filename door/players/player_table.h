#pragma once
// The players of the call, in memory from start-up to the end of the call. Entries are
// counted from 1; entry count + 1 is the end-of-list entry, which is never saved.
#include <string_view>
#include <utility>
#include <vector>

#include "common/real48.h"
#include "door/players/player_record.h"
#include "door/players/stored_day.h"

namespace kestrine::players {

// Room for this many players beside the end-of-list entry.
inline constexpr int kMaxPlayers = 1999;

// 19 visible characters and 17 blanks: 36 characters, no zero bytes.
inline constexpr std::string_view kEndOfListName = ">>> END OF LIST <<<                 ";
static_assert(kEndOfListName.size() == kPlayerNameLength);

class PlayerTable {
 public:
  PlayerTable() = default;
  explicit PlayerTable(std::vector<PlayerRecord> players) : players_(std::move(players)) {}

  int count() const { return static_cast<int>(players_.size()); }
  // No room for another player. A file holding more players than that is kept whole; it
  // only takes no new ones.
  bool Full() const { return count() >= kMaxPlayers; }

  // Entry index, 1 to count + 1; anything else throws std::out_of_range.
  PlayerRecord& At(int index);
  const PlayerRecord& At(int index) const;

  // The entry at the current index.
  PlayerRecord& Current() { return At(currentIndex); }
  const PlayerRecord& Current() const { return At(currentIndex); }

  // Entries 1 to count in table order.
  const std::vector<PlayerRecord>& players() const { return players_; }
  void Append(const PlayerRecord& record) { players_.push_back(record); }

  // The caller's entry as the last ranking sort found it; 0 until the first sort. A sort
  // moves records between entries, so an index kept across one may name another player.
  int currentIndex = 0;

 private:
  std::vector<PlayerRecord> players_;
  PlayerRecord endOfList_;
};

// True when some player's name equals the caller's 36-byte key exactly.
bool FindCaller(const PlayerTable& table, std::string_view callerKey);

// One more than the highest number in the table: count + 1 for a file the door alone has
// written, and never a number in use once players have been removed (challenges refer to
// numbers). When the highest is the largest 16-bit number, the lowest one free.
int16_t NextPlayerNumber(const PlayerTable& table);

// Minutes as a record may hold them: never below 0, nor above the day's limit (a limit
// below 0 allows none).
int16_t MinutesWithinLimit(int32_t minutes, int16_t dailyLimit);

// Adds the caller (his 36-byte key) as player NextPlayerNumber, every field set afresh, with
// the smaller of the two allowances as today's minutes (MinutesWithinLimit) and today as the
// last date. False, and nothing changed, when the table is full.
bool AddNewPlayer(PlayerTable& table, std::string_view callerKey, int16_t dailyLimit, int16_t bbsMinutes,
                  const StoredDay& today, Real48 startingMoney);

// Sets the name and bank of entry count + 1.
void AppendEndOfList(PlayerTable& table);

}  // namespace kestrine::players
