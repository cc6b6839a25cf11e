#pragma once
// The start-up report of the challenges waiting for the caller.
#include <filesystem>

#include "common/file_error.h"
#include "door/players/files_lock.h"
#include "door/players/player_table.h"
#include "door/terminal/terminal.h"

namespace kestrine::challenge {

// Lists every challenge waiting for the caller (the table's current entry), in file order;
// changes nothing. False when the challenge file cannot be opened (why in error, when one is
// given): the caller then stops the door with the missing-file error. The caller's prompt
// follows it.
[[nodiscard]] bool ScanWaitingChallenges(terminal::Terminal& terminal,
                                         const std::filesystem::path& dataDir,
                                         const players::PlayerTable& table, FileError* error = nullptr,
                                         players::FilesLock* lock = nullptr);

}  // namespace kestrine::challenge
