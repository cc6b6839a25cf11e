#include "admin/data_files.h"

#include "common/dos_names.h"
#include "common/file_io.h"
#include "door/challenge/challenge_file.h"
#include "door/players/player_file.h"

namespace kestrine::admin {

Result<PlayerFile> ReadPlayerFile(FileSystem& files, const std::filesystem::path& dir) {
  PlayerFile file;
  file.path = players::PlayerFilePath(files, dir);
  Result<std::string> bytes = ReadFileBytes(files, file.path);
  if (!bytes.ok()) return bytes.status();
  file.bytes = std::move(*bytes);
  file.table = players::DecodePlayerFile(file.bytes);
  return file;
}

Result<ChallengeFile> ReadChallengeFile(FileSystem& files, const std::filesystem::path& dir) {
  ChallengeFile file;
  file.path = challenge::ChallengeFilePath(files, dir);
  Result<std::string> bytes = ReadFileBytes(files, file.path);
  if (!bytes.ok()) return bytes.status();
  file.bytes = std::move(*bytes);
  file.entries = ChallengeEntries(file.bytes);
  return file;
}

std::vector<ChallengeEntry> ChallengeEntries(std::string_view bytes) {
  std::vector<ChallengeEntry> entries;
  constexpr std::size_t size = challenge::kChallengeRecordSize;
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

ChallengeEntry MakeChallengeEntry(const challenge::ChallengeRecord& record) {
  const challenge::ChallengeRecordBytes encoded = challenge::EncodeChallengeRecord(record);
  return {record, std::string(reinterpret_cast<const char*>(encoded.data()), encoded.size())};
}

std::size_t TrailingBytes(std::size_t size, std::size_t recordSize) { return size % recordSize; }

}  // namespace kestrine::admin
