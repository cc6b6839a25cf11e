/*
 * Merges in two passes. Plan first decides, from the record numbers alone, where each record of
 * the result comes from and in what order; Merge or MergeBytes then carries out those steps, on
 * records or on the file's bytes. Both share Plan and the field rules of MergedRecord, so they
 * agree on which records come out and how their fields are combined. The index tables, number
 * lists and steps are members that each merge overwrites, so one object can run only one merge at
 * a time. Plan must leave the index heads at -1, because the next Build counts on it.
 */
#include "door/players/player_merge.h"

#include <algorithm>
#include <cstring>

#include "common/little_endian.h"
#include "common/touched_room.h"

namespace kestrine::players {

namespace {

// One slot for each value of a 16-bit number, so whatever number a file holds can index the table
// without a range check.
constexpr std::size_t kNumbers = 65536;

// The step through uint16_t keeps negative numbers inside the table: -1 gives slot 65535.
// Converted straight to size_t, it would be sign-extended and land far outside.
std::size_t Slot(int16_t number) { return static_cast<uint16_t>(number); }

// Another node's change to a field stays, and this call's change is added to it.
Real48 MergedMoney(Real48 disk, Real48 base, Real48 mine) {
  // The two shortcuts hand back a value exactly as it stands, where the sum below could round it.
  if (disk == base) return mine;
  if (mine == base) return disk;
  // With base 1000, disk 1200 and mine 900, the result is 1200 + (900 - 1000) = 1100: both changes
  // count.
  return disk + (mine - base);
}

// Counters wrap as the door's own counting does: differences are taken modulo 65536.
uint16_t MergedCount(uint16_t disk, uint16_t base, uint16_t mine) {
  if (disk == base) return mine;
  // With base 65535, mine 1 and disk 3, the difference wraps to 2 and the result is 5. When mine
  // equals base it is 0 and the disk's count stands.
  return static_cast<uint16_t>(disk + static_cast<uint16_t>(mine - base));
}

// Starting from the disk's record means that a field not set here, such as the name or the
// reserved byte, keeps the disk's value. A new field that the call may change has to be added
// here, or its change is lost on saving.
PlayerRecord MergedRecord(const PlayerRecord& disk, const PlayerRecord& base, const PlayerRecord& mine, bool isCaller) {
  PlayerRecord merged = disk;
  merged.bank = MergedMoney(disk.bank, base.bank, mine.bank);
  merged.challengeEarnings = MergedMoney(disk.challengeEarnings, base.challengeEarnings, mine.challengeEarnings);
  if (!isCaller) return merged;
  merged.gamesPlayed = MergedCount(disk.gamesPlayed, base.gamesPlayed, mine.gamesPlayed);
  merged.handsPlayed = MergedCount(disk.handsPlayed, base.handsPlayed, mine.handsPlayed);
  merged.handsWon = MergedCount(disk.handsWon, base.handsWon, mine.handsWon);
  // These two are peaks and not sums, so base plays no part: 500 on disk and 300 here leave 500.
  merged.largestWin = std::max(disk.largestWin, mine.largestWin);
  merged.largestLoss = std::max(disk.largestLoss, mine.largestLoss);
  // The minutes hold for the day in lastDate, so both come from the same side; mixing them would
  // credit one day's minutes to another.
  merged.minutesLeft = mine.minutesLeft;
  merged.lastDate = mine.lastDate;
  return merged;
}

void NumbersOf(const std::vector<PlayerRecord>& records, std::vector<int16_t>& numbers) {
  numbers.resize(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) numbers[i] = records[i].number;
}

// The division drops an incomplete record at the end: 200 bytes give 2 numbers, and the last 44
// bytes are ignored. Only the number field is decoded.
void NumbersOf(std::string_view bytes, std::vector<int16_t>& numbers) {
  numbers.resize(bytes.size() / kPlayerRecordSize);
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  for (std::size_t i = 0; i < numbers.size(); ++i) numbers[i] = ReadInt16(data + i * kPlayerRecordSize + kNumberOffset);
}

// The result points into bytes and holds only as long as they do. The index is not checked; it
// must come from a step planned on the same bytes.
const uint8_t* RecordAt(std::string_view bytes, uint32_t index) {
  return reinterpret_cast<const uint8_t*>(bytes.data()) + static_cast<std::size_t>(index) * kPlayerRecordSize;
}

}  // namespace

// Expects every head to be -1, as the first fill or the last Clear left it. The whole table is
// filled only once; next needs no clearing, since the loop writes each of its entries.
void PlayerMerge::Index::Build(const std::vector<int16_t>& numbers) {
  if (first.empty()) first.assign(kNumbers, -1);
  next.resize(numbers.size());
  // Backwards, so that each number's chain runs in list order.
  for (std::size_t i = numbers.size(); i-- > 0;) {
    // For the numbers 7, 3, 7 the loop ends with first[7] = 0, next[0] = 2 and next[2] = -1, so
    // Take(7) gives 0, then 2, then -1.
    int32_t& head = first[Slot(numbers[i])];
    next[i] = head;
    head = static_cast<int32_t>(i);
  }
}

// Hands out a position once and moves the head to the next with that number. A used-up or unknown
// number stays at -1 however often it is asked for.
int32_t PlayerMerge::Index::Take(int16_t number) {
  int32_t& head = first[Slot(number)];
  const int32_t taken = head;
  if (taken >= 0) head = next[static_cast<std::size_t>(taken)];
  return taken;
}

// Resets just the slots that Build touched, so it must get the same numbers. A head left over
// would point into the list of an earlier merge.
void PlayerMerge::Index::Clear(const std::vector<int16_t>& numbers) {
  for (int16_t number : numbers) first[Slot(number)] = -1;
}

PlayerMerge::PlayerMerge() = default;

void PlayerMerge::Prepare(std::size_t records) {
  for (Index* index : {&disk_, &base_}) {
    // This table is indexed by number, not by position, so it gets its full size whatever records
    // is; Build then skips its own fill.
    if (index->first.empty()) index->first.assign(kNumbers, -1);
    MakeTouchedRoom(index->next, records);
  }
  MakeTouchedRoom(used_, records);
  MakeTouchedRoom(steps_, records);
  for (std::vector<int16_t>* numbers : {&diskNumbers_, &baseNumbers_, &mineNumbers_}) MakeTouchedRoom(*numbers, records);
}

// A file that repeats a number (edited by hand) keeps each of them, the k-th of a number in
// one list standing for the k-th in another: each of mine takes the next of its number from
// the disk and from base.
void PlayerMerge::Plan(const std::vector<int16_t>& onDisk, const std::vector<int16_t>& base,
                       const std::vector<int16_t>& mine) {
  disk_.Build(onDisk);
  base_.Build(base);
  used_.assign(onDisk.size(), 0);
  steps_.clear();
  for (std::size_t i = 0; i < mine.size(); ++i) {
    // Both lists are advanced before either result is tested, which keeps the k-th copies paired.
    // With 7 twice in mine and on disk but once in base, the first pair is merged, the second of
    // mine counts as added, and the second on disk, taken but not marked used, follows at the end.
    const int32_t onFile = disk_.Take(mine[i]);
    const int32_t read = base_.Take(mine[i]);
    if (read < 0) {
      // Added by this call; a record another node added under the same number meanwhile
      // stays too, after it.
      steps_.push_back({Step::Kind::Mine, static_cast<uint32_t>(i)});
      continue;
    }
    // Gone from the disk: removed by the sysop's tools, and not brought back.
    if (onFile < 0) continue;
    used_[static_cast<std::size_t>(onFile)] = 1;
    steps_.push_back(
        {Step::Kind::Merged, static_cast<uint32_t>(i), static_cast<uint32_t>(onFile), static_cast<uint32_t>(read)});
  }
  // Whatever was not merged is kept, even a record that base holds and mine lacks: leaving a
  // player out of mine does not delete him from the file.
  for (std::size_t d = 0; d < onDisk.size(); ++d) {
    if (used_[d] == 0) steps_.push_back({Step::Kind::Disk, 0, static_cast<uint32_t>(d)});
  }
  disk_.Clear(onDisk);
  base_.Clear(base);
}

void PlayerMerge::Merge(const std::vector<PlayerRecord>& onDisk, const std::vector<PlayerRecord>& base,
                        const std::vector<PlayerRecord>& mine, int16_t callerNumber,
                        std::vector<PlayerRecord>& merged) {
  NumbersOf(onDisk, diskNumbers_);
  NumbersOf(base, baseNumbers_);
  NumbersOf(mine, mineNumbers_);
  Plan(diskNumbers_, baseNumbers_, mineNumbers_);
  // The output is emptied before the inputs are read, so merged must not be one of them.
  merged.clear();
  merged.reserve(steps_.size());
  for (const Step& step : steps_) {
    switch (step.kind) {
      case Step::Kind::Mine:
        merged.push_back(mine[step.mine]);
        break;
      case Step::Kind::Merged: {
        const PlayerRecord& record = mine[step.mine];
        merged.push_back(MergedRecord(onDisk[step.disk], base[step.base], record, record.number == callerNumber));
        break;
      }
      case Step::Kind::Disk:
        merged.push_back(onDisk[step.disk]);
        break;
    }
  }
}

void PlayerMerge::MergeBytes(std::string_view onDisk, std::string_view baseBytes, const std::vector<PlayerRecord>& base,
                             const std::vector<PlayerRecord>& mine, int16_t callerNumber, std::string& bytes,
                             std::vector<PlayerRecord>* merged) {
  NumbersOf(onDisk, diskNumbers_);
  NumbersOf(base, baseNumbers_);
  NumbersOf(mine, mineNumbers_);
  Plan(diskNumbers_, baseNumbers_, mineNumbers_);
  // baseBytes stands for base record by record only when it holds as many.
  const bool baseBytesKnown = baseBytes.size() / kPlayerRecordSize == base.size();
  // The buffer is resized and overwritten while onDisk and baseBytes are still being read, so
  // neither may be a view of it.
  bytes.resize(steps_.size() * kPlayerRecordSize);
  if (merged != nullptr) {
    merged->clear();
    merged->reserve(steps_.size());
  }
  auto* out = reinterpret_cast<uint8_t*>(bytes.data());
  for (const Step& step : steps_) {
    switch (step.kind) {
      case Step::Kind::Mine: {
        const PlayerRecordBytes encoded = EncodePlayerRecord(mine[step.mine]);
        std::copy(encoded.begin(), encoded.end(), out);
        if (merged != nullptr) merged->push_back(mine[step.mine]);
        break;
      }
      case Step::Kind::Merged: {
        const PlayerRecord& record = mine[step.mine];
        const PlayerRecord& read = base[step.base];
        const uint8_t* disk = RecordAt(onDisk, step.disk);
        // Another player whose bank and earnings the call left alone is the disk's record
        // (MergedRecord takes all else from there), byte for byte.
        if (record.number != callerNumber && record.bank == read.bank &&
            record.challengeEarnings == read.challengeEarnings) {
          CopyPlayerRecordBytes(disk, out);
          if (merged != nullptr) {
            // Where the disk still holds the bytes that base was decoded from, base's record
            // serves and a decode is saved. This relies on baseBytes and base being in the same
            // order.
            const bool unchangedOnDisk =
                baseBytesKnown && std::memcmp(disk, RecordAt(baseBytes, step.base), kPlayerRecordSize) == 0;
            merged->push_back(unchangedOnDisk ? read : DecodePlayerRecord(disk));
          }
          break;
        }
        const PlayerRecord result = MergedRecord(DecodePlayerRecord(disk), read, record, record.number == callerNumber);
        const PlayerRecordBytes encoded = EncodePlayerRecord(result);
        std::copy(encoded.begin(), encoded.end(), out);
        if (merged != nullptr) merged->push_back(result);
        break;
      }
      case Step::Kind::Disk: {
        const uint8_t* disk = RecordAt(onDisk, step.disk);
        CopyPlayerRecordBytes(disk, out);
        if (merged != nullptr) merged->push_back(DecodePlayerRecord(disk));
        break;
      }
    }
    // Every case writes one whole record and leaves by break; a continue would skip this step and
    // let the next record overwrite it.
    out += kPlayerRecordSize;
  }
}

std::vector<PlayerRecord> MergePlayers(const std::vector<PlayerRecord>& onDisk, const std::vector<PlayerRecord>& base,
                                       const std::vector<PlayerRecord>& mine, int16_t callerNumber) {
  PlayerMerge merge;
  std::vector<PlayerRecord> merged;
  merge.Merge(onDisk, base, mine, callerNumber, merged);
  return merged;
}

}  // namespace kestrine::players
