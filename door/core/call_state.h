#pragma once
// The state of one call: everything the door keeps from start-up to the end of the call,
// owned in one place and handed to the screens that need it.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "common/clock.h"
#include "common/door_config.h"
#include "common/fallback_log.h"
#include "common/file_system.h"
#include "common/settings.h"
#include "door/core/call_log.h"
#include "door/core/drop_file.h"
#include "door/players/player_file.h"
#include "door/players/call_marks.h"
#include "door/players/known_player_file.h"
#include "door/players/files_lock.h"
#include "door/players/player_merge.h"
#include "door/players/player_table.h"
#include "door/poker/table.h"
#include "door/screens/menu.h"
#include "door/screens/watchdog.h"
#include "door/terminal/terminal.h"

namespace kestrine::core {

// As much of the caller's name as the main screen's name line shows.
inline constexpr std::size_t kShownNameLength = 20;

struct CallState {
  CallState(terminal::Terminal& t, FileSystem& fileSystem, std::filesystem::path directory, FallbackLog& fallback)
      : terminal(t),
        watchdog(t),
        files(fileSystem),
        dataDir(std::move(directory)),
        log(files, dataDir, t.clock(), fallback),
        filesLock(files, dataDir, t.clock()) {}

  terminal::Terminal& terminal;
  screens::Watchdog watchdog;  // watches the terminal's key waits for the whole call
  FileSystem& files;
  std::filesystem::path dataDir;  // where the data files lie (the door's current directory)
  CallLog log;

  DoorConfig config;
  Settings settings;  // KESTRINE.INI, read once the configuration is
  DropFile drop;
  std::string callerKey;  // exactly 36 bytes
  std::string shownName;  // the first kShownNameLength bytes of callerKey, screen-safe
  uint16_t speed = 0;
  int16_t bbsMinutes = 0;
  int16_t dailyLimit = 0;
  bool isNewPlayer = false;
  bool saveOnExit = false;
  bool allowanceSet = false;  // the day's allowance runs (start-up has set timeDeadline)
  // What is left of the day's allowance beyond this call's own minutes, when the BBS's
  // minutes bound the call alone (BbsTime = this-call): stored with what the call leaves.
  int32_t minutesAfterThisCall = 0;
  DateTime today;  // the day the call signed on, which the caller's last date becomes

  players::PlayerTable players;
  // The caller's stake out of his bank while he plays his five hands, before a challenge
  // holds it.
  Real48 stakeInPlay;
  // The caller's slot of the plays in progress still notes a contest that did not stand.
  bool playSlotToClear = false;
  // The player file as this call last read or wrote it: what the call's own changes are
  // measured from when a save merges them into the file as the other nodes left it.
  std::vector<players::PlayerRecord> playersAsRead;
  // The same file's bytes and status, so that a list can see that nothing changed without
  // reading it; and the file's players as a list last read them, a buffer kept for the call.
  players::KnownPlayerFile playerFile;
  std::vector<players::PlayerRecord> playersOnDisk;
  // A save's merge, its index and the bytes and records it made, kept for the call's saves.
  players::PlayerMerge merge;
  std::string savedBytes;
  std::vector<players::PlayerRecord> savedPlayers;
  int16_t callerNumber = 0;  // the caller's record's number, fixed at sign-on
  players::FilesLock filesLock;  // taken only around reads and replacements of the files
  std::optional<players::CallMarks> marks;  // this call, and its player, are playing
  poker::PokerTable poker;
  screens::Menu menu;

  // The caller's own record (the entry at the current index).
  players::PlayerRecord& Caller() { return players.Current(); }
  // The speed as the sysop line shows it.
  std::string SpeedText() const { return terminal.localMode() ? "LOCAL" : std::to_string(speed); }
};

}  // namespace kestrine::core
