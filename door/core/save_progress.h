#pragma once
// Saving the call's players: at the end of the call, and during it whenever the challenge
// file is written, so that the two files never disagree for longer than the moment between
// two file replacements.
#include <optional>

#include "common/file_error.h"
#include "door/core/call_state.h"

namespace kestrine::core {

// Under the files' lock: reads the player file as it is now, merges this call's changes into
// it (players::MergePlayers; the caller's minutes as the watchdog last counted them, or as
// stored before the allowance runs, 0 once the time is used up) and replaces it with the
// result, which the call's table then holds too. A damaged file kept aside and a failure are
// logged. Returns the failure (the lock not obtained among them), or no error.
FileError SavePlayerFile(CallState& state);

// The files' lock for a save; when it cannot be had, no value, the reason in failure (the
// lock file, "would block" when another node held it all the wait) and in the log.
std::optional<players::FilesLock::Hold> HoldForSaving(CallState& state, FileError& failure);

// The bytes SavePlayerFile would write now (and the caller's minutes stored in the table).
// Taken under the lock that the save will be made under.
std::string PlayerFileBytes(CallState& state);

// Reads the player file again, so that the lists show what the other nodes saved: the
// table becomes the file with this call's unsaved changes applied, ranked by bank. Nothing
// changes when the file is as the call last saw it, or cannot be read or locked now. When
// the table changed, the status panel shows the caller's bank and place as they are now.
void ReadPlayersAgain(CallState& state);

// The lock could not be obtained at the player lookup: told and logged as a game in use on
// another line, and the call ends without touching a file. (Later in a call, a step that
// cannot have the lock is not made, as when a save fails, and the call goes on.)
[[noreturn]] void ShowFilesBusy(CallState& state);


// Finishes, and logs, the challenge step that a killed call left half made
// (door/challenge/step_journal.h). Run under the player file's lock, after
// RemoveLeftoversOfKilledSaves and before the files are read. Returns no error, or why the
// step could not be finished (its journal then stays for a later call).
FileError FinishInterruptedStep(CallState& state);

// Removes, and logs, the temporary files that saves killed in the middle left beside the
// door's data files (the player file, the challenge file, their backups, the configuration,
// the journal of a challenge step).
// Run under the player file's lock, before the files are read.
void RemoveLeftoversOfKilledSaves(CallState& state);

}  // namespace kestrine::core
