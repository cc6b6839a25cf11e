#include "door/core/save_progress.h"

#include "common/door_config.h"
#include "common/dos_names.h"
#include "common/file_journal.h"
#include "common/file_replace.h"
#include "common/path_text.h"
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
#include <utility>

namespace kestrine::core {

namespace {

// The file as it is now with this call's changes merged in.
Result<std::vector<players::PlayerRecord>> MergedPlayers(CallState& state) {
  players::StoreCallerMinutes(state.players, MinutesToStore(state), state.dailyLimit);
  Result<players::PlayerTable> onDisk = players::LoadPlayers(state.files, state.dataDir);
  if (!onDisk.ok()) return onDisk.status();
  return players::MergePlayers(onDisk->players(), state.playersAsRead, state.players.players(), state.callerNumber);
}

// A table of other records than the call's, ranked by bank with the caller current.
void TakeTable(CallState& state, std::vector<players::PlayerRecord> records) {
  state.players = players::PlayerTable(std::move(records));
  players::RankPlayers(state.players, state.callerKey, players::RankKey::ByBank);
  players::AppendEndOfList(state.players);
}

// The call's table takes the merged records, which the player file now holds as bytes. When
// they are the call's own players (in the call's order, as MergePlayers keeps it) each goes
// into its own entry, so that the entries the screens hold (the caller's among them) stay
// where they are.
void TakeMerged(CallState& state, const std::vector<players::PlayerRecord>& merged, std::string_view bytes) {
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
  state.playerFile.Wrote(state.files, state.dataDir, bytes, state.filesLock);
}

}  // namespace

Result<players::FilesLock::Hold> HoldForSaving(CallState& state) {
  Result<players::FilesLock::Hold> hold = state.filesLock.Take();
  if (!hold.ok()) state.log.Write("could not save: the lock was not obtained (" + hold.status().Text() + ")");
  return hold;
}

Status SavePlayerFile(CallState& state) {
  const Result<players::FilesLock::Hold> hold = HoldForSaving(state);
  if (!hold.ok()) return hold.status();
  Result<std::vector<players::PlayerRecord>> merged = MergedPlayers(state);
  Status failure = merged.status();
  if (merged.ok()) {
    std::filesystem::path backup;
    const std::string bytes = players::EncodePlayerFile(*merged);
    failure = players::SavePlayerFileBytes(state.files, state.dataDir, bytes, state.terminal.clock().Now(), &backup);
    if (!backup.empty()) state.log.Write("damaged player file (not whole records) kept as " + PathText(backup));
    if (failure.ok()) TakeMerged(state, *merged, bytes);
  }
  if (!failure.ok()) state.log.Write("could not save " + failure.Text());
  return failure;
}

Result<std::string> PlayerFileBytes(CallState& state) {
  Result<std::vector<players::PlayerRecord>> merged = MergedPlayers(state);
  if (!merged.ok()) return merged.status();
  return players::EncodePlayerFile(*merged);
}

void TakeSavedPlayers(CallState& state, std::string_view bytes) {
  TakeMerged(state, players::DecodePlayerFile(bytes).players(), bytes);
}

void ReadPlayersAgain(CallState& state) {
  {
    // Only the look is under the lock: the redraw below may wait on a held line. A file that
    // cannot be locked or read now leaves the lists as the call last saw them.
    const Result<players::FilesLock::Hold> hold = state.filesLock.Take();
    const Result<players::PlayerFileLook> look =
        hold.ok() ? state.playerFile.LookAgain(state.files, state.dataDir) : Result<players::PlayerFileLook>(hold.status());
    if (!look.ok()) {
      state.log.Write("could not read the players again (" + look.status().Text() +
                      "); the list shows them as this call last saw them");
      return;
    }
    if (*look == players::PlayerFileLook::Unchanged) return;
  }
  players::DecodePlayerFile(state.playerFile.bytes(), state.playersOnDisk);
  TakeTable(state, players::MergePlayers(state.playersOnDisk, state.playersAsRead, state.players.players(),
                                         state.callerNumber));
  // What the call has not saved stays measured from the file as it is now.
  std::swap(state.playersAsRead, state.playersOnDisk);
  RefreshStatusPanel(state);
  state.terminal.WriteAt(24, 6, "\x1b[1;32m" + std::to_string(state.players.count()));
}

void ShowFilesBusy(CallState& state) {
  state.log.Write("lock not obtained: the game's files are held on another line; caller handed back");
  ShowGameInUse(state);
}

Status FinishInterruptedStep(CallState& state) {
  Result<challenge::StepJournalOutcome> done =
      challenge::FinishStepJournal(state.files, state.dataDir, state.terminal.clock().Now());
  if (!done.ok()) {
    state.log.Write("could not finish the challenge step of a call that was killed or failed: " +
                    done.status().Text());
    return done.status();
  }
  if (done->outcome != JournalOutcome::None) state.log.Write(challenge::StepJournalOutcomeText(*done));
  return {};
}

void RemoveLeftoversOfKilledSaves(CallState& state) {
  const std::filesystem::path& dir = state.dataDir;
  FileSystem& files = state.files;
  for (const std::filesystem::path& file :
       {players::PlayerFilePath(files, dir),
        FindDosFile(files, players::PlayerFileRealDirectory(files, dir), players::kPlayerBackupName),
        challenge::ChallengeFilePath(files, dir), challenge::ChallengeBackupPath(files, dir),
        FindDosFile(files, dir, kConfigFileName), challenge::StepJournalPath(files, dir)}) {
    for (const std::filesystem::path& leftover : RemoveAbandonedTemporaries(files, file)) {
      state.log.Write("removed " + PathText(leftover) + ", left by a save that was killed");
    }
  }
}

}  // namespace kestrine::core
