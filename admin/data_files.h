#pragma once
// The door's two data files as kestrine-admin reads them: the bytes as they are (for the
// backup and for the check) and what the door makes of them.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/file_system.h"
#include "door/challenge/challenge_record.h"
#include "door/players/player_table.h"

namespace kestrine::admin {

struct PlayerFile {
  std::filesystem::path path;  // as found in the data directory, in any letter case
  std::string bytes;
  players::PlayerTable table;  // the whole records, in file order
};

struct ChallengeEntry {
  challenge::ChallengeRecord record;
  std::string bytes;  // its 13 bytes as read, written back as they are
};

struct ChallengeFile {
  std::filesystem::path path;
  std::string bytes;
  std::vector<ChallengeEntry> entries;  // the whole records, in file order
};

Result<PlayerFile> ReadPlayerFile(FileSystem& files, const std::filesystem::path& dir);
Result<ChallengeFile> ReadChallengeFile(FileSystem& files, const std::filesystem::path& dir);

// The whole records of a challenge file's bytes.
std::vector<ChallengeEntry> ChallengeEntries(std::string_view bytes);
// The challenge file's bytes for these entries, each as it was read.
std::string ChallengeFileBytes(const std::vector<ChallengeEntry>& entries);
ChallengeEntry MakeChallengeEntry(const challenge::ChallengeRecord& record);

// Bytes after the last whole record (a damaged file); they are left out of any rewrite.
std::size_t TrailingBytes(std::size_t size, std::size_t recordSize);

}  // namespace kestrine::admin
