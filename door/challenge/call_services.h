#pragma once
// What the challenge screens ask of the call they run in: its redraws, its deck, its saves and
// its log. The call provides them (door/core); the tests provide their own.
#include <string>
#include <string_view>

#include "common/status.h"
#include "door/players/files_lock.h"
#include "door/poker/deck.h"

namespace kestrine::challenge {

class CallServices {
 public:
  virtual ~CallServices() = default;

  virtual void RefreshStatusPanel() = 0;
  // The challenge menu's panel with its title.
  virtual void RedrawMenuTitle() = 0;
  // Shuffles the deck before a contest of five hands.
  virtual void Shuffle(poker::Deck& deck) = 0;
  // The challenge file could not be opened: the door stops with the missing-file error.
  [[noreturn]] virtual void StopForMissingFile(const Status& error) = 0;
  // Under the files' lock: the player file as this call would save it now (the file as the
  // other nodes left it, this call's changes merged in), for a step that writes it with a
  // record of the challenge file (step_journal.h), so that a crash or a failing write at any
  // moment leaves the two files agreeing on where the money is.
  virtual Result<std::string> PlayerFileBytes() = 0;
  // Those bytes are in the player file now: the call's players become what they say.
  virtual void PlayerFileSaved(std::string_view bytes) = 0;
  // Adds a line to the door's log.
  virtual void Log(const std::string& line) = 0;
  // Holds the lock on the shared files (players::FilesLock) for one step: every read and
  // write of the challenge file, and the save of the players in the same step, are made
  // under it. Busy when another node holds it longer than a call waits: the step is then not
  // made, as when a write fails, and the call goes on.
  virtual Result<players::FilesLock::Hold> HoldFiles() = 0;
  // Reads the player file again, this call's unsaved changes kept, so that the lists show
  // the other nodes' play.
  virtual void ReadPlayersAgain() = 0;
};

}  // namespace kestrine::challenge
