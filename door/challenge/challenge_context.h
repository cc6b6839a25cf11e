#pragma once
// What the challenge screens work with: the terminal, the players of the call, the poker
// table whose deck and hand the challenge hands use, and the data directory; plus the two
// redraws that belong to the main screen.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/file_system.h"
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
  FileSystem& files;
  std::filesystem::path dataDir;
  Real48 startingMoney;  // for the statistics screen's average win per hand

  std::function<void()> refreshStatusPanel;
  std::function<void()> redrawMenuTitle;  // the challenge menu panel with its title
  // Shuffles the deck before a contest of five hands.
  std::function<void(poker::Deck&)> shuffle;
  // The challenge file could not be opened: the door stops with the missing-file error.
  // Never returns.
  std::function<void(const Status&)> stopForMissingFile;
  // Under the files' lock: the player file as this call would save it now (the file as the
  // other nodes left it, this call's changes merged in), for a step that writes it with a
  // record of the challenge file (step_journal.h), so that a crash or a failing write at any
  // moment leaves the two files agreeing on where the money is.
  std::function<Result<std::string>()> playerFileBytes;
  // Those bytes are in the player file now: the call's players become what they say.
  std::function<void(std::string_view)> playerFileSaved;
  // Adds a line to the door's log.
  std::function<void(const std::string&)> log;
  // Holds the lock on the shared files (players::FilesLock) for one step: every read and
  // write of the challenge file, and the save of the players in the same step, are made
  // under it. Busy when another node holds it longer than a call waits: the step is then not
  // made, as when a write fails, and the call goes on.
  std::function<Result<players::FilesLock::Hold>()> holdFiles;
  // Reads the player file again, this call's unsaved changes kept, so that the lists show
  // the other nodes' play.
  std::function<void()> readPlayersAgain;
  // A contest that the call's end cuts short is settled as it stands (HangUp = settles), and
  // one in progress is noted for the next call should a kill end this one; otherwise nothing
  // of a contest cut short counts.
  bool settleCutShort = false;
  // Players with fewer hands are left out of the place by winning average (AverageMinHands).
  int averageMinHands = 0;
  // Where a challenger's stake is counted while his five hands are played, before a record
  // holds it: still his own money for the bank's floor (players/bank_limits.h).
  Real48* stakeInPlay = nullptr;
  // Set when the caller's slot of the plays in progress could not be cleared of a contest the
  // caller was told did not stand: the end of the call clears it with its save, so that his
  // next call does not settle it.
  bool* playSlotToClear = nullptr;
};

}  // namespace kestrine::challenge
