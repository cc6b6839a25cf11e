#pragma once
// Saving the call's players: at the end of the call, and during it whenever the challenge
// file is written, so that the two files never disagree for longer than the moment between
// two file replacements.
#include "common/file_error.h"
#include "door/core/call_state.h"

namespace kestrine::core {

// Replaces the player file with the table, the caller's minutes as the watchdog last counted
// them (or as stored, before the allowance runs; 0 once the time is used up). A damaged file
// kept aside and a failure are logged. Returns the failure, or no error.
FileError SavePlayerFile(CallState& state);

// The bytes SavePlayerFile would write now (and the caller's minutes stored in the table).
std::string PlayerFileBytes(CallState& state);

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
