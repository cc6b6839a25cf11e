#pragma once
// What the challenge screens work with: the terminal, the players of the call, the poker
// table whose deck and hand the challenge hands use, and the data directory; plus what the
// call does for them (CallServices).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/file_system.h"
#include "common/real48.h"
#include "door/challenge/call_services.h"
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

  CallServices& call;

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
