/*
 * Loads the player file's bytes and decodes the table from that same copy, so the two agree.
 */
#include "admin/data_files.h"

#include "common/file_io.h"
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

// 205 bytes in records of 100 leave 5; recordSize must not be zero.
std::size_t TrailingBytes(std::size_t size, std::size_t recordSize) { return size % recordSize; }

}  // namespace kestrine::admin
