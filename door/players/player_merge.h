#pragma once
// Several nodes play at once, each with the player file as it read it. A save applies what
// this call changed to the file as it is now, so that it never throws away what another
// node saved meanwhile.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "door/players/player_record.h"

namespace kestrine::players {

// Records are told apart by number, which each is given once when it is added.
//   onDisk:  the file as it is now
//   base:    the records as this call last read or wrote them
//   mine:    the call's records, its changes made
// The caller's own record (callerNumber) gets his bank, counters and challenge earnings as
// differences from base, the larger largest win and loss, and his minutes and date as the
// call set them. Every other record gets only the bank and challenge earnings this call
// moved (challenges pay other players); the rest stays as the disk has it. A field that no
// other node changed is simply this call's value, so a lone node writes what it holds.
// The result keeps mine's order, followed by the records on disk that the call never saw
// (added by other nodes) in file order; a record of mine that neither base nor the disk
// holds is new and kept. A record of base the disk no longer holds is not brought back.
std::vector<PlayerRecord> MergePlayers(const std::vector<PlayerRecord>& onDisk, const std::vector<PlayerRecord>& base,
                                       const std::vector<PlayerRecord>& mine, int16_t callerNumber);

// The same merge, kept for a call so that its index and buffers serve every save: the save
// holds the files' lock meanwhile, and other nodes wait for it.
class PlayerMerge {
 public:
  PlayerMerge();

  // Makes the index and the buffers for merges of about this many records, their pages
  // touched, while no lock is held: the first save would otherwise touch them under it.
  void Prepare(std::size_t records);
  // MergePlayers into merged, whose storage is reused.
  void Merge(const std::vector<PlayerRecord>& onDisk, const std::vector<PlayerRecord>& base,
             const std::vector<PlayerRecord>& mine, int16_t callerNumber, std::vector<PlayerRecord>& merged);

  // The same from the file's bytes as they are now (onDisk) and as the call last read or
  // wrote them (baseBytes, which base decodes): the file's bytes for the result into bytes,
  // and the result's records into merged unless it is null (a save under the files' lock
  // decodes them from bytes once the lock is given back). A record the call did not change
  // and that is not the caller's comes out of onDisk's bytes as they are, without being
  // decoded and encoded again.
  void MergeBytes(std::string_view onDisk, std::string_view baseBytes, const std::vector<PlayerRecord>& base,
                  const std::vector<PlayerRecord>& mine, int16_t callerNumber, std::string& bytes,
                  std::vector<PlayerRecord>* merged);

 private:
  // Where each record of the result comes from; worked out from the numbers alone.
  struct Step {
    enum class Kind : uint8_t { Mine, Merged, Disk } kind;
    uint32_t mine = 0, disk = 0, base = 0;
  };
  void Plan(const std::vector<int16_t>& onDisk, const std::vector<int16_t>& base, const std::vector<int16_t>& mine);

  // The records of one list by number: first_[number] is the first not yet taken, next_ the
  // one after it with the same number; -1 for none.
  struct Index {
    std::vector<int32_t> first, next;
    void Build(const std::vector<int16_t>& numbers);
    int32_t Take(int16_t number);
    void Clear(const std::vector<int16_t>& numbers);
  };

  Index disk_, base_;
  std::vector<uint8_t> used_;  // per record on disk: merged with one of mine
  std::vector<Step> steps_;
  std::vector<int16_t> diskNumbers_, baseNumbers_, mineNumbers_;
};

}  // namespace kestrine::players
