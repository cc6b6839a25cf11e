#pragma once
// The sysop's welcome text shown at sign-on, and the greeting of a new player.
#include <filesystem>
#include <string>

#include "common/file_system.h"
#include "door/terminal/terminal.h"

namespace kestrine::screens {

// The welcome text's line with its first "^" replaced by the starting money.
std::string WelcomeLine(const std::string& line, const std::string& startingMoneyText);

// Shows open.pok (found in any case in dir) and waits for a key; a new caller then gets the
// new-player screen. A failure, having shown nothing, when the file cannot be read.
Status ShowWelcome(terminal::Terminal& terminal, FileSystem& files, const std::filesystem::path& dir,
                   const std::string& startingMoneyText, bool isNewPlayer);

}  // namespace kestrine::screens
