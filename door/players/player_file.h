#pragma once
// KESTUSER.DAT: the player records back to back, no header, no trailer. Read whole at the
// start of a call, replaced whole at its end.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/clock.h"
#include "common/file_replace.h"
#include "common/file_system.h"
#include "door/players/player_table.h"

namespace kestrine::players {

inline constexpr const char* kPlayerFileName = "kestuser.dat";
// A damaged player file (a length that is not a whole number of records) is kept under
// this name before it is replaced; a later one under a dated name beside it
// (common/damaged_copy.h).
inline constexpr const char* kPlayerBackupName = "KESTUSER.BAK";

// The player file in dir, its name matched in any case.
std::filesystem::path PlayerFilePath(FileSystem& files, const std::filesystem::path& dir);
// The same for a save, which fails when the directory could not be looked at: a save under the
// name as the door spells it would put a second player file beside the sysop's.
Result<std::filesystem::path> PlayerFileToReplace(FileSystem& files, const std::filesystem::path& dir);

// The directory the player file really lies in, symbolic links followed: nodes of one BBS
// that link a shared file into their own directories all meet there.
std::filesystem::path PlayerFileRealDirectory(FileSystem& files, const std::filesystem::path& dir);
// Where a damaged player file is copied, in the directory PlayerFileRealDirectory gave.
std::filesystem::path PlayerBackupIn(FileSystem& files, const std::filesystem::path& playersDir);

// The players of a player file's bytes: its whole records, in file order. A trailing piece
// shorter than a record is no player.
PlayerTable DecodePlayerFile(std::string_view bytes);
// The same into records, whose storage is reused.
void DecodePlayerFile(std::string_view bytes, std::vector<PlayerRecord>& records);
// The number of the one whole record whose name is name (as HasName compares), read from a
// player file's bytes without decoding the rest; nothing when no record or several hold it.
std::optional<int16_t> NumberOfOnlyRecordNamed(std::string_view fileBytes, std::string_view name);
// A player file's bytes for entries 1 to count, in table order.
std::string EncodePlayerFile(const PlayerTable& table);
std::string EncodePlayerFile(const std::vector<PlayerRecord>& players);

// Entries 1 to count from the file's whole records, in file order. Nothing is tested or
// changed, and the file is left as it is.
Result<PlayerTable> LoadPlayers(FileSystem& files, const std::filesystem::path& dir);

// Stores callerMinutes as the current entry's minutesLeft, kept within 0 and the daily
// limit, unless it has no value.
void StoreCallerMinutes(PlayerTable& table, std::optional<int32_t> callerMinutes, int16_t dailyLimit);

// Replaces the file with entries 1 to count in table order; the end-of-list entry is never
// written. A damaged file is first copied beside it, to KESTUSER.BAK or, when that is an
// earlier copy, to a name dated now (where, into keptBackup when given); when that copy
// cannot be made the file is left alone. On a failure the old file is untouched.
Status SavePlayers(FileSystem& files, const std::filesystem::path& dir, const PlayerTable& table, const DateTime& now,
                   std::filesystem::path* keptBackup = nullptr);
// The same with the file's bytes as EncodePlayerFile gave them; through a temporary made
// ahead (MakeReadyTemporary) when one is given.
Status SavePlayerFileBytes(FileSystem& files, const std::filesystem::path& dir, std::string_view bytes,
                           const DateTime& now, std::filesystem::path* keptBackup = nullptr,
                           ReadyTemporary* ready = nullptr);

}  // namespace kestrine::players
