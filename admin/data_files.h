#pragma once
// The player file as kestrine-admin reads it: the bytes as they are (for the backup and for
// the check) and what the door makes of them. The challenge file it reads as the door's own
// handle does (challenge::ChallengeFile::ReadAsItIs).
#include <filesystem>
#include <string>

#include "common/file_system.h"
#include "door/players/player_table.h"

namespace kestrine::admin {

struct PlayerFile {
  std::filesystem::path path;  // as found in the data directory, in any letter case
  std::string bytes;
  players::PlayerTable table;  // the whole records, in file order
};

Result<PlayerFile> ReadPlayerFile(FileSystem& files, const std::filesystem::path& dir);

// Bytes after the last whole record (a damaged file); they are left out of any rewrite.
std::size_t TrailingBytes(std::size_t size, std::size_t recordSize);

}  // namespace kestrine::admin
