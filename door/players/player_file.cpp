/*
 * Turns the player file into a table and back, and replaces it on save. Both directions go through
 * the fixed-size record codec, so order in the file is order in the table. A save puts the
 * caller's minutes into the table, sets a damaged file's bytes aside, and only then replaces the
 * file; a failed copy ends the save before the replacement.
 */
#include "door/players/player_file.h"

#include <string>
#include <vector>

#include "common/dos_names.h"
#include "common/file_replace.h"
#include "common/text_file.h"

namespace kestrine::players {

namespace fs = std::filesystem;

fs::path PlayerFilePath(const fs::path& dir) { return FindDosFile(dir, kPlayerFileName); }

// Links are resolved on the file's path, not on dir alone, since the file itself may be the link.
fs::path PlayerFileRealDirectory(const fs::path& dir) { return RealPath(PlayerFilePath(dir)).parent_path(); }

PlayerTable DecodePlayerFile(std::string_view bytes) {
  // A trailing piece shorter than a record is no player; SavePlayers keeps it in the backup.
  std::size_t whole = bytes.size() / kPlayerRecordSize;
  std::vector<PlayerRecord> players;
  players.reserve(whole);
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  // With 200 bytes, whole is 2: records start at 0 and 78, and the last 44 bytes are not decoded.
  for (std::size_t i = 0; i < whole; ++i) players.push_back(DecodePlayerRecord(data + i * kPlayerRecordSize));
  return PlayerTable(std::move(players));
}

std::string EncodePlayerFile(const PlayerTable& table) {
  std::string bytes;
  bytes.reserve(table.players().size() * kPlayerRecordSize);
  for (const PlayerRecord& record : table.players()) {
    PlayerRecordBytes encoded = EncodePlayerRecord(record);
    bytes.append(reinterpret_cast<const char*>(encoded.data()), encoded.size());
  }
  return bytes;
}

std::optional<PlayerTable> LoadPlayers(const fs::path& dir, FileError* error) {
  std::optional<std::string> bytes = ReadFileBytes(PlayerFilePath(dir), error);
  if (!bytes) return std::nullopt;
  return DecodePlayerFile(*bytes);
}

namespace {

// A file whose length is not a whole number of records is copied aside first, so that the
// partial record at its end survives the replacement.
FileError KeepDamagedFile(const fs::path& dir, const fs::path& file, fs::path* keptBackup) {
  const fs::path backup = FindDosFile(PlayerFileRealDirectory(dir), kPlayerBackupName);
  bool kept = false;
  if (FileError failed = KeepCopyUnlessWholeRecords(file, kPlayerRecordSize, backup, kept)) return failed;
  if (kept && keptBackup != nullptr) *keptBackup = backup;
  return {};
}

}  // namespace

void StoreCallerMinutes(PlayerTable& table, std::optional<int32_t> callerMinutes) {
  // Index 0 and an index past count name no stored player, so the minutes are dropped then.
  if (callerMinutes && table.currentIndex >= 1 && table.currentIndex <= table.count()) {
    // The unsigned step keeps the low 16 bits of negative values too: 70000 is stored as 4464, and
    // -1 stays -1.
    table.Current().minutesLeft = static_cast<int16_t>(static_cast<uint32_t>(*callerMinutes) & 0xFFFF);
  }
}

FileError SavePlayers(const fs::path& dir, PlayerTable& table, std::optional<int32_t> callerMinutes,
                      fs::path* keptBackup) {
  StoreCallerMinutes(table, callerMinutes);
  fs::path file = PlayerFilePath(dir);
  if (FileError failed = KeepDamagedFile(dir, file, keptBackup)) return failed;
  return ReplaceFileContents(file, EncodePlayerFile(table));
}

}  // namespace kestrine::players
