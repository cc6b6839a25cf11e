#pragma once
// Saving the call's players: at the end of the call, and during it whenever the challenge
// file is written, so that the two files never disagree for longer than the moment between
// two file replacements.
#include <optional>

#include "common/file_system.h"
#include "door/core/call_state.h"

namespace kestrine::core {

// Under the files' lock: reads the player file as it is now, merges this call's changes into
// it (players::MergePlayers; the caller's minutes as the watchdog last counted them, or as
// stored before the allowance runs, 0 once the time is used up) and replaces it with the
// result, which the call's table then holds too. A damaged file kept aside and a failure are
// logged; the lock not obtained is a failure too (Busy). Through ready when it is given
// (MakeSaveReady), whose temporary is used up either way.
Status SavePlayerFile(CallState& state, ReadyTemporary* ready = nullptr);

// Before the files' lock is taken for a save: the new player file made ahead beside the old,
// with room for the call's players and one more, so that the save only writes its bytes.
// Nothing when it cannot be made (the save then makes its own).
std::optional<ReadyTemporary> MakeSaveReady(CallState& state);

// The files' lock for a save; when it cannot be had, the reason is logged too.
Result<players::FilesLock::Hold> HoldForSaving(CallState& state);

// Under the files' lock: the bytes SavePlayerFile would write now (the caller's minutes
// stored in the table), for a step that writes them with a challenge record.
Result<std::string> PlayerFileBytes(CallState& state);

// The player file holds bytes, which PlayerFileBytes gave: the call's players become them.
void TakeSavedPlayers(CallState& state, std::string_view bytes);

// Reads the player file again, so that the lists show what the other nodes saved: the
// table becomes the file with this call's unsaved changes applied, ranked by bank. Nothing
// changes when the file is as the call last read or wrote it (which its status alone tells
// when its times can be trusted: players::KnownPlayerFile), or cannot be read or locked now.
// True when the table changed: the caller then redraws what shows it (ShowPlayersReadAgain).
bool ReadPlayersAgain(CallState& state);

// Once the call has its players, with no lock held: the buffers of every later look and save
// are made for a file of about their number, so that none is first touched under the lock.
void PrepareForSaves(CallState& state);

// The lock could not be obtained at the player lookup: told and logged as a game in use on
// another line, and the call ends without touching a file. (Later in a call, a step that
// cannot have the lock is not made, as when a save fails, and the call goes on.)
[[noreturn]] void ShowFilesBusy(CallState& state);


// Finishes or undoes, and logs, the challenge step that a killed or failed call left half
// made, or sets an unsound journal aside (challenge::FinishStepJournal). Run under the player
// file's lock, before the files are read. Returns success, or why the step could not be
// finished (its journal then stays for a later call).
Status FinishInterruptedStep(CallState& state, const players::FilesLock::Taken& taken);

// Removes, and logs, the temporary files that saves killed in the middle left beside the
// door's data files (the player file, the challenge file, their backups, the configuration,
// the journal of a challenge step).
// Run under the player file's lock, before the files are read.
void RemoveLeftoversOfKilledSaves(CallState& state);

}  // namespace kestrine::core
