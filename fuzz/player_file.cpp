// The player file from arbitrary bytes: loaded, ranked and saved as a call does it, through
// the door's own decoding and encoding.
#include <algorithm>
#include <string>
#include <vector>

#include "door/players/player_file.h"
#include "door/players/ranking.h"
#include "fuzz/property.h"
#include "fuzz/targets.h"

namespace kestrine::fuzz {
namespace {

using players::kPlayerRecordSize;

// The whole records as a save must write them back: the bytes as they were, but for the
// Real48 fields that read as zero.
std::string AsSaved(std::string_view file) {
  std::string saved(file.substr(0, file.size() / kPlayerRecordSize * kPlayerRecordSize));
  auto* bytes = reinterpret_cast<uint8_t*>(saved.data());
  for (std::size_t at = 0; at < saved.size(); at += kPlayerRecordSize) {
    for (std::size_t real : {players::kBankOffset, players::kLargestWinOffset, players::kLargestLossOffset,
                             players::kChallengeEarningsOffset}) {
      AsReadReal48(bytes + at + real);
    }
  }
  return saved;
}

std::vector<std::string> SortedRecords(std::string_view file) {
  std::vector<std::string> records;
  for (std::size_t at = 0; at < file.size(); at += kPlayerRecordSize) {
    records.emplace_back(file.substr(at, kPlayerRecordSize));
  }
  std::sort(records.begin(), records.end());
  return records;
}

void CheckRanking(const std::string& saved, players::RankKey key) {
  players::PlayerTable table = players::DecodePlayerFile(saved);
  // The caller is the first player of the file, so that the name is found at least once.
  const std::string caller = table.count() > 0 ? table.At(1).name.Text() : std::string("nobody");
  players::RankPlayers(table, caller, key);

  const std::string ranked = players::EncodePlayerFile(table);
  Require(SortedRecords(ranked) == SortedRecords(saved), "the ranking is not a permutation of the players");
  for (int i = 1; i < table.count(); ++i) {
    const bool ordered = key == players::RankKey::ByBank
                             ? table.At(i).bank >= table.At(i + 1).bank
                             : players::WinningAverage(table.At(i)) >= players::WinningAverage(table.At(i + 1));
    Require(ordered, "the ranking is not in descending order of its key");
  }
  if (table.count() > 0) {
    Require(table.currentIndex >= 1 && players::HasName(table.Current(), caller),
            "the current entry is not the caller's");
    for (int i = table.currentIndex + 1; i <= table.count(); ++i) {
      Require(!players::HasName(table.At(i), caller), "the current entry is not the last one with the caller's name");
    }
  }
  // The ranked table saved and loaded again gives the same file.
  Require(players::EncodePlayerFile(players::DecodePlayerFile(ranked)) == ranked,
          "a ranked file does not load back as saved");
}

}  // namespace

void CheckPlayerFile(Input input) {
  const std::string_view file = AsText(input);
  const players::PlayerTable loaded = players::DecodePlayerFile(file);
  Require(static_cast<std::size_t>(loaded.count()) == file.size() / kPlayerRecordSize,
          "not every whole record is a player");

  const std::string saved = players::EncodePlayerFile(loaded);
  Require(saved == AsSaved(file), "a loaded file is not saved back byte for byte");

  CheckRanking(saved, players::RankKey::ByBank);
  CheckRanking(saved, players::RankKey::ByWinningAverage);
}

}  // namespace kestrine::fuzz

KESTRINE_FUZZ_ENTRY(kestrine::fuzz::CheckPlayerFile)
