#pragma once
// The start-up report of the challenges waiting for the caller.
#include <filesystem>

#include "common/file_system.h"
#include "door/players/files_lock.h"
#include "door/players/player_table.h"
#include "door/terminal/terminal.h"

namespace kestrine::challenge {

// Lists every challenge waiting for the caller (the table's current entry), in file order;
// changes nothing. A failure when the challenge file cannot be read: the caller then stops
// the door with the missing-file error. The caller's prompt follows it.
Status ScanWaitingChallenges(terminal::Terminal& terminal, FileSystem& files, const std::filesystem::path& dataDir,
                             const players::PlayerTable& table, players::FilesLock* lock = nullptr);

}  // namespace kestrine::challenge
