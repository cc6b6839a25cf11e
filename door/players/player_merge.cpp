#include "door/players/player_merge.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace kestrine::players {

namespace {

// Another node's change to a field stays, and this call's change is added to it.
Real48 MergedMoney(Real48 disk, Real48 base, Real48 mine) {
  if (disk == base) return mine;
  if (mine == base) return disk;
  return disk + (mine - base);
}

// Counters wrap as the door's own counting does: differences are taken modulo 65536.
uint16_t MergedCount(uint16_t disk, uint16_t base, uint16_t mine) {
  if (disk == base) return mine;
  return static_cast<uint16_t>(disk + static_cast<uint16_t>(mine - base));
}

PlayerRecord MergedRecord(const PlayerRecord& disk, const PlayerRecord& base, const PlayerRecord& mine, bool isCaller) {
  PlayerRecord merged = disk;
  merged.bank = MergedMoney(disk.bank, base.bank, mine.bank);
  merged.challengeEarnings = MergedMoney(disk.challengeEarnings, base.challengeEarnings, mine.challengeEarnings);
  if (!isCaller) return merged;
  merged.gamesPlayed = MergedCount(disk.gamesPlayed, base.gamesPlayed, mine.gamesPlayed);
  merged.handsPlayed = MergedCount(disk.handsPlayed, base.handsPlayed, mine.handsPlayed);
  merged.handsWon = MergedCount(disk.handsWon, base.handsWon, mine.handsWon);
  merged.largestWin = std::max(disk.largestWin, mine.largestWin);
  merged.largestLoss = std::max(disk.largestLoss, mine.largestLoss);
  merged.minutesLeft = mine.minutesLeft;
  merged.lastDate = mine.lastDate;
  return merged;
}

// Records by number; a file that repeats a number (edited by hand) keeps each of them, the
// k-th of a number in one list standing for the k-th in another.
class ByNumber {
 public:
  explicit ByNumber(const std::vector<PlayerRecord>& records) {
    for (const PlayerRecord& record : records) found_[record.number].push_back(&record);
  }
  const PlayerRecord* Find(int16_t number, std::size_t occurrence) const {
    const auto at = found_.find(number);
    if (at == found_.end() || occurrence >= at->second.size()) return nullptr;
    return at->second[occurrence];
  }

 private:
  std::unordered_map<int16_t, std::vector<const PlayerRecord*>> found_;
};

}  // namespace

std::vector<PlayerRecord> MergePlayers(const std::vector<PlayerRecord>& onDisk, const std::vector<PlayerRecord>& base,
                                       const std::vector<PlayerRecord>& mine, int16_t callerNumber) {
  const ByNumber disk(onDisk);
  const ByNumber known(base);
  std::vector<PlayerRecord> merged;
  merged.reserve(std::max(onDisk.size(), mine.size()));
  std::unordered_set<const PlayerRecord*> used;
  std::unordered_map<int16_t, std::size_t> seen;
  for (const PlayerRecord& record : mine) {
    const std::size_t occurrence = seen[record.number]++;
    const PlayerRecord* onFile = disk.Find(record.number, occurrence);
    const PlayerRecord* read = known.Find(record.number, occurrence);
    if (read == nullptr) {
      // Added by this call; a record another node added under the same number meanwhile
      // stays too, after it.
      merged.push_back(record);
      continue;
    }
    // Gone from the disk: removed by the sysop's tools, and not brought back.
    if (onFile == nullptr) continue;
    used.insert(onFile);
    merged.push_back(MergedRecord(*onFile, *read, record, record.number == callerNumber));
  }
  for (const PlayerRecord& record : onDisk) {
    if (!used.contains(&record)) merged.push_back(record);
  }
  return merged;
}

int NextPlayerNumber(const std::vector<PlayerRecord>& records) {
  int highest = 0;
  for (const PlayerRecord& record : records) highest = std::max(highest, int{record.number});
  return highest + 1;
}

}  // namespace kestrine::players
