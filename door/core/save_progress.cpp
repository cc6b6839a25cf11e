#include "door/core/save_progress.h"

#include "common/door_config.h"
#include "common/dos_names.h"
#include "common/file_journal.h"
#include "common/file_replace.h"
#include "door/challenge/challenge_file.h"
#include "door/challenge/step_journal.h"
#include "door/core/end_call.h"
#include "door/core/hand_back.h"
#include "door/core/main_menu.h"
#include "door/players/player_file.h"
#include "door/players/player_merge.h"
#include "door/players/ranking.h"

#include <algorithm>
#include <cerrno>

namespace kestrine::core {

namespace {

// The file as it is now with this call's changes merged in; no value when it cannot be read.
std::optional<std::vector<players::PlayerRecord>> MergedPlayers(CallState& state, FileError* error) {
  players::StoreCallerMinutes(state.players, MinutesToStore(state));
  std::optional<players::PlayerTable> onDisk = players::LoadPlayers(state.dataDir, error);
  if (!onDisk) return std::nullopt;
  return players::MergePlayers(onDisk->players(), state.playersAsRead, state.players.players(), state.callerNumber);
}

// A table of other records than the call's, ranked by bank with the caller current.
void TakeTable(CallState& state, std::vector<players::PlayerRecord> records) {
  state.players = players::PlayerTable(std::move(records));
  players::RankPlayers(state.players, state.callerKey, players::RankKey::ByBank);
  players::AppendEndOfList(state.players);
}

// The call's table takes the merged records. When they are the call's own players (in the
// call's order, as MergePlayers keeps it) each goes into its own entry, so that the entries
// the screens hold (the caller's among them) stay where they are.
void TakeMerged(CallState& state, const std::vector<players::PlayerRecord>& merged) {
  const std::vector<players::PlayerRecord>& own = state.players.players();
  const bool sameEntries = merged.size() == own.size() &&
                           std::equal(merged.begin(), merged.end(), own.begin(),
                                      [](const auto& a, const auto& b) { return a.number == b.number; });
  if (sameEntries) {
    for (int i = 1; i <= state.players.count(); ++i) state.players.At(i) = merged[static_cast<std::size_t>(i - 1)];
  } else {
    TakeTable(state, merged);
  }
  state.playersAsRead = merged;
}

}  // namespace

std::optional<players::FilesLock::Hold> HoldForSaving(CallState& state, FileError& failure) {
  std::optional<players::FilesLock::Hold> hold = state.filesLock.Take(&failure);
  if (hold) return hold;
  if (!failure) failure = FileError{EWOULDBLOCK, players::PlayerFileLock::LockPath(state.dataDir)};
  state.log.Write("could not save: the lock was not obtained (" + failure.Text() + ")");
  return hold;
}

FileError SavePlayerFile(CallState& state) {
  FileError failure;
  const std::optional<players::FilesLock::Hold> hold = HoldForSaving(state, failure);
  if (!hold) return failure;
  std::optional<std::vector<players::PlayerRecord>> merged = MergedPlayers(state, &failure);
  if (merged) {
    players::PlayerTable table(*merged);
    std::filesystem::path backup;
    failure = players::SavePlayers(state.dataDir, table, std::nullopt, &backup);
    if (!backup.empty()) state.log.Write("damaged player file (not whole records) kept as " + backup.string());
    if (!failure) TakeMerged(state, *merged);
  }
  if (failure) state.log.Write("could not save " + failure.Text());
  return failure;
}

std::string PlayerFileBytes(CallState& state) {
  std::optional<players::FilesLock::Hold> hold = state.filesLock.Take();
  std::optional<std::vector<players::PlayerRecord>> merged;
  if (hold) merged = MergedPlayers(state, nullptr);
  // Unreadable now, the save that follows fails too; the journal then holds the call's view.
  if (!merged) return players::EncodePlayerFile(state.players);
  return players::EncodePlayerFile(players::PlayerTable(std::move(*merged)));
}

void ReadPlayersAgain(CallState& state) {
  std::optional<players::PlayerTable> onDisk;
  {
    // Only the read is under the lock: the redraw below may wait on a held line.
    const std::optional<players::FilesLock::Hold> hold = state.filesLock.Take();
    if (!hold) return;
    onDisk = players::LoadPlayers(state.dataDir);
  }
  if (!onDisk) return;
  if (players::EncodePlayerFile(*onDisk) == players::EncodePlayerFile(players::PlayerTable(state.playersAsRead))) return;
  TakeTable(state,
            players::MergePlayers(onDisk->players(), state.playersAsRead, state.players.players(), state.callerNumber));
  // What the call has not saved stays measured from the file as it is now.
  state.playersAsRead = onDisk->players();
  RefreshStatusPanel(state);
  state.terminal.WriteAt(24, 6, "\x1b[1;32m" + std::to_string(state.players.count()));
}

void ShowFilesBusy(CallState& state) {
  state.log.Write("lock not obtained: the game's files are held on another line; caller handed back");
  ShowGameInUse(state);
}

FileError FinishInterruptedStep(CallState& state) {
  const std::filesystem::path journal = challenge::StepJournalPath(state.dataDir);
  FileError error;
  switch (CompleteJournal(journal, &error)) {
    case JournalOutcome::None:
      break;
    case JournalOutcome::Completed:
      state.log.Write("finished the challenge step of a call that was killed in the middle of it (" +
                      journal.string() + ")");
      break;
    case JournalOutcome::Failed:
      state.log.Write("could not finish the challenge step of a call that was killed: " + error.Text());
      return error;
  }
  return {};
}

void RemoveLeftoversOfKilledSaves(CallState& state) {
  const std::filesystem::path& dir = state.dataDir;
  for (const std::filesystem::path& file :
       {players::PlayerFilePath(dir), FindDosFile(players::PlayerFileRealDirectory(dir), players::kPlayerBackupName),
        FindDosFile(dir, challenge::kChallengeFileName), challenge::ChallengeBackupPath(dir),
        FindDosFile(dir, kConfigFileName), challenge::StepJournalPath(dir)}) {
    for (const std::filesystem::path& leftover : RemoveAbandonedTemporaries(file)) {
      state.log.Write("removed " + leftover.string() + ", left by a save that was killed");
    }
  }
}

}  // namespace kestrine::core
