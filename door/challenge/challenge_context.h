#pragma once
// What the challenge screens work with: the terminal, the players of the call, the poker
// table whose deck and hand the challenge hands use, and the data directory; plus the two
// redraws that belong to the main screen.
#include <filesystem>
#include <functional>
#include <string>

#include "common/file_error.h"
#include "common/real48.h"
#include "door/players/files_lock.h"
#include "door/players/player_table.h"
#include "door/poker/table.h"
#include "door/screens/watchdog.h"
#include "door/terminal/terminal.h"

namespace kestrine::challenge {

struct ChallengeContext {
  terminal::Terminal& terminal;
  screens::Watchdog& watchdog;
  players::PlayerTable& players;  // the caller is the current entry
  poker::PokerTable& poker;
  std::filesystem::path dataDir;
  Real48 startingMoney;  // for the statistics screen's average win per hand

  std::function<void()> refreshStatusPanel;
  std::function<void()> redrawMenuTitle;  // the challenge menu panel with its title
  // Shuffles the deck before a contest of five hands.
  std::function<void(poker::Deck&)> shuffle;
  // The challenge file could not be opened: the door stops with the missing-file error.
  // Never returns.
  std::function<void(const FileError&)> stopForMissingFile;
  // Saves the player file now; false when it could not be written. Called in the same step
  // as every write of the challenge file that moves money (step_journal.h), so that a crash
  // at any moment leaves the two files agreeing on where the money is.
  std::function<bool()> savePlayers;
  // The bytes savePlayers would write now, for the step's journal.
  std::function<std::string()> playerFileBytes;
  // Adds a line to the door's log.
  std::function<void(const std::string&)> log;
  // Holds the lock on the shared files (players::FilesLock) for one step: every read and
  // write of the challenge file, and the save of the players in the same step, are made
  // under it. Never returns without it: a call that cannot have it ends.
  std::function<players::FilesLock::Hold()> holdFiles;
  // Reads the player file again, this call's unsaved changes kept, so that the lists show
  // the other nodes' play.
  std::function<void()> readPlayersAgain;
};

}  // namespace kestrine::challenge
