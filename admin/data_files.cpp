/*
 * Reads each data file whole and keeps its raw bytes beside the decoded records, so that a caller
 * can work on the records and still hand the bytes on as they were on disk. Challenge bytes are
 * cut into entries of fixed size, and joining the entries again gives back the same bytes without
 * any short tail.
 */
#include "admin/data_files.h"

#include "common/dos_names.h"
#include "common/text_file.h"
#include "door/challenge/challenge_file.h"
#include "door/players/player_file.h"

namespace kestrine::admin {

std::optional<PlayerFile> ReadPlayerFile(const std::filesystem::path& dir, FileError& error) {
  PlayerFile file;
  file.path = players::PlayerFilePath(dir);
  std::optional<std::string> bytes = ReadFileBytes(file.path, &error);
  if (!bytes) return std::nullopt;
  file.bytes = std::move(*bytes);
  file.table = players::DecodePlayerFile(file.bytes);
  return file;
}

std::optional<ChallengeFile> ReadChallengeFile(const std::filesystem::path& dir, FileError& error) {
  ChallengeFile file;
  file.path = FindDosFile(dir, challenge::kChallengeFileName);
  std::optional<std::string> bytes = ReadFileBytes(file.path, &error);
  if (!bytes) return std::nullopt;
  file.bytes = std::move(*bytes);
  file.entries = ChallengeEntries(file.bytes);
  return file;
}

std::vector<ChallengeEntry> ChallengeEntries(std::string_view bytes) {
  std::vector<ChallengeEntry> entries;
  constexpr std::size_t size = challenge::kChallengeRecordSize;
  // The bound asks for a whole record: with 13-byte records, 30 bytes give entries at 0 and 13,
  // and the last 4 bytes give none.
  for (std::size_t at = 0; at + size <= bytes.size(); at += size) {
    ChallengeEntry entry;
    entry.bytes = std::string(bytes.substr(at, size));
    entry.record = challenge::DecodeChallengeRecord(reinterpret_cast<const uint8_t*>(entry.bytes.data()));
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::string ChallengeFileBytes(const std::vector<ChallengeEntry>& entries) {
  std::string bytes;
  for (const ChallengeEntry& entry : entries) bytes += entry.bytes;
  return bytes;
}

// ChallengeFileBytes writes an entry's bytes and ignores its record, so a changed record reaches
// the file only through a new entry made here.
ChallengeEntry MakeChallengeEntry(const challenge::ChallengeRecord& record) {
  const challenge::ChallengeRecordBytes encoded = challenge::EncodeChallengeRecord(record);
  return {record, std::string(reinterpret_cast<const char*>(encoded.data()), encoded.size())};
}

std::size_t TrailingBytes(std::size_t size, std::size_t recordSize) { return size % recordSize; }

}  // namespace kestrine::admin
