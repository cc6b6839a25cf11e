/*
 * Turns the player file's bytes into records and records back into a whole file. A load finds the
 * path, reads the bytes and decodes them; a save encodes the table and passes the bytes to
 * SavePlayerFileBytes, which copies a damaged file aside before replacing it. None of these
 * functions takes FilesLock, so holding it around a load or a save is left to the caller.
 */
#include "door/players/player_file.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/damaged_copy.h"
#include "common/dos_names.h"
#include "common/file_io.h"
#include "common/file_replace.h"
#include "common/little_endian.h"

namespace kestrine::players {

namespace fs = std::filesystem;

fs::path PlayerFilePath(FileSystem& files, const fs::path& dir) { return FindDosFile(files, dir, kPlayerFileName); }

Result<fs::path> PlayerFileToReplace(FileSystem& files, const fs::path& dir) {
  return LookUpDosFile(files, dir, kPlayerFileName);
}

fs::path PlayerFileRealDirectory(FileSystem& files, const fs::path& dir) {
  // Links are resolved on the file, not on dir, since dir may be a node's own directory that holds
  // only a link to the shared file.
  return RealPath(PlayerFilePath(files, dir)).parent_path();
}

fs::path PlayerBackupIn(FileSystem& files, const fs::path& playersDir) {
  return FindDosFile(files, playersDir, kPlayerBackupName);
}

PlayerTable DecodePlayerFile(std::string_view bytes) {
  std::vector<PlayerRecord> players;
  DecodePlayerFile(bytes, players);
  return PlayerTable(std::move(players));
}

void DecodePlayerFile(std::string_view bytes, std::vector<PlayerRecord>& records) {
  // A trailing piece shorter than a record is no player; SavePlayers keeps it in the backup.
  std::size_t whole = bytes.size() / kPlayerRecordSize;
  // Records left from an earlier decode are all overwritten below, and shrinking keeps the
  // vector's storage for the next one.
  records.resize(whole);
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  for (std::size_t i = 0; i < whole; ++i) records[i] = DecodePlayerRecord(data + i * kPlayerRecordSize);
}

std::optional<int16_t> NumberOfOnlyRecordNamed(std::string_view fileBytes, std::string_view name) {
  // The length byte and the characters it covers: a length above the field's reads as the
  // field's, as a decoded name's does.
  if (name.size() > kPlayerNameLength) return std::nullopt;
  const auto* data = reinterpret_cast<const uint8_t*>(fileBytes.data());
  std::optional<int16_t> found;
  // The condition asks for a full record, so a trailing piece is never compared.
  for (std::size_t at = 0; at + kPlayerRecordSize <= fileBytes.size(); at += kPlayerRecordSize) {
    const uint8_t* field = data + at + kNameOffset;
    // A stored length of 200 counts as 36 and so matches only a name of 36 characters. The cast in
    // the comparison matters where plain char is signed: byte 0x84 would otherwise be -124 on one
    // side and 132 on the other.
    if (std::min<std::size_t>(field[0], kPlayerNameLength) != name.size() ||
        !std::equal(name.begin(), name.end(), field + 1, [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; })) {
      continue;
    }
    // A second match makes the name ambiguous, so no number is given rather than the first one's.
    if (found) return std::nullopt;
    found = ReadInt16(data + at + kNumberOffset);
  }
  return found;
}

std::string EncodePlayerFile(const PlayerTable& table) { return EncodePlayerFile(table.players()); }

std::string EncodePlayerFile(const std::vector<PlayerRecord>& players) {
  std::string bytes;
  bytes.reserve(players.size() * kPlayerRecordSize);
  for (const PlayerRecord& record : players) {
    PlayerRecordBytes encoded = EncodePlayerRecord(record);
    bytes.append(reinterpret_cast<const char*>(encoded.data()), encoded.size());
  }
  return bytes;
}

Result<PlayerTable> LoadPlayers(FileSystem& files, const fs::path& dir) {
  Result<std::string> bytes = ReadFileBytes(files, PlayerFilePath(files, dir));
  if (!bytes.ok()) return bytes.status();
  return DecodePlayerFile(*bytes);
}

void StoreCallerMinutes(PlayerTable& table, std::optional<int32_t> callerMinutes, int16_t dailyLimit) {
  // currentIndex counts from 1, so 0 or anything above count() names no entry and the minutes are
  // dropped.
  if (callerMinutes && table.currentIndex >= 1 && table.currentIndex <= table.count()) {
    table.Current().minutesLeft = MinutesWithinLimit(*callerMinutes, dailyLimit);
  }
}

Status SavePlayers(FileSystem& files, const fs::path& dir, const PlayerTable& table, const DateTime& now,
                   fs::path* keptBackup) {
  return SavePlayerFileBytes(files, dir, EncodePlayerFile(table), now, keptBackup);
}

Status SavePlayerFileBytes(FileSystem& files, const fs::path& dir, std::string_view bytes, const DateTime& now,
                           fs::path* keptBackup, ReadyTemporary* ready) {
  const Result<fs::path> found = PlayerFileToReplace(files, dir);
  if (!found.ok()) return found.status();
  const fs::path& file = *found;
  // A file whose length is not a whole number of records is copied aside first, so that the
  // partial record at its end survives the replacement.
  Result<std::optional<fs::path>> kept = KeepCopyUnlessWholeRecords(
      files, file, kPlayerRecordSize,
      [&] { return PlayerBackupIn(files, PlayerFileRealDirectory(files, dir)); }, now);
  // A failed copy ends the save here, before the old file is touched. When no copy was made,
  // keptBackup is left as the caller set it.
  if (!kept.ok()) return kept.status();
  if (*kept && keptBackup != nullptr) *keptBackup = **kept;
  return ready != nullptr ? ReplaceFileContents(files, file, bytes, *ready) : ReplaceFileContents(files, file, bytes);
}

}  // namespace kestrine::players
