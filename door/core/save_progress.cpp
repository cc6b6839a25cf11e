#include "door/core/save_progress.h"

#include "common/door_config.h"
#include "common/dos_names.h"
#include "common/file_io.h"
#include "common/file_journal.h"
#include "common/file_replace.h"
#include "common/path_text.h"
#include "common/touched_room.h"
#include "door/challenge/challenge_file.h"
#include "door/challenge/step_journal.h"
#include "door/core/minutes_to_store.h"
#include "door/core/hand_back.h"
#include "door/players/player_file.h"
#include "door/players/ranking.h"

#include <algorithm>
#include <cerrno>
#include <utility>

namespace kestrine::core {

namespace {

// The file as it is now with this call's changes merged in, as its bytes into
// state.savedBytes. Only what must see the file as it is now is done here, under the lock:
// the file is read only when its status says another node wrote it, the records nobody
// changed are copied as bytes, and the records of the result are decoded from them later.
Status MergeWithFile(CallState& state) {
  players::StoreCallerMinutes(state.players, MinutesToStore(state), state.dailyLimit);
  Result<std::string_view> onDisk = state.playerFile.Now(state.files, state.dataDir);
  if (!onDisk.ok()) return onDisk.status();
  state.merge.MergeBytes(*onDisk, state.playerFile.bytes(), state.playersAsRead, state.players.players(),
                         state.callerNumber, state.savedBytes, nullptr);
  return {};
}

// A table of other records than the call's, ranked by bank with the caller current.
void TakeTable(CallState& state, std::vector<players::PlayerRecord> records) {
  state.players = players::PlayerTable(std::move(records));
  players::RankPlayers(state.players, state.callerKey, players::RankKey::ByBank);
  players::AppendEndOfList(state.players);
}

// The call's table takes the merged records (state.savedPlayers), which the player file now
// holds. When they are the call's own players (in the call's order, as MergePlayers keeps it)
// each goes into its own entry, so that the entries the screens hold (the caller's among
// them) stay where they are. Needs no lock.
void TakeMergedTable(CallState& state) {
  const std::vector<players::PlayerRecord>& merged = state.savedPlayers;
  const std::vector<players::PlayerRecord>& own = state.players.players();
  const bool sameEntries = merged.size() == own.size() &&
                           std::equal(merged.begin(), merged.end(), own.begin(),
                                      [](const auto& a, const auto& b) { return a.number == b.number; });
  if (sameEntries) {
    for (int i = 1; i <= state.players.count(); ++i) state.players.At(i) = merged[static_cast<std::size_t>(i - 1)];
  } else {
    TakeTable(state, merged);
  }
  // The merged records are the file as the call last wrote it; the old ones are a buffer now.
  std::swap(state.playersAsRead, state.savedPlayers);
}

}  // namespace

Result<players::FilesLock::Hold> HoldForSaving(CallState& state) {
  Result<players::FilesLock::Hold> hold = state.filesLock.Take();
  if (!hold.ok()) state.log.Write("could not save: the lock was not obtained (" + hold.status().Text() + ")");
  return hold;
}

std::optional<ReadyTemporary> MakeSaveReady(CallState& state) {
  const uint64_t size = state.playerFile.bytes().size() + players::kPlayerRecordSize;
  Result<ReadyTemporary> ready = MakeReadyTemporary(state.files, players::PlayerFilePath(state.files, state.dataDir), size);
  if (!ready.ok()) return std::nullopt;
  return std::move(*ready);
}

Status SavePlayerFile(CallState& state, ReadyTemporary* ready) {
  Status failure;
  {
    const Result<players::FilesLock::Hold> hold = HoldForSaving(state);
    if (!hold.ok()) return hold.status();
    failure = MergeWithFile(state);
    if (failure.ok()) {
      std::filesystem::path backup;
      failure = players::SavePlayerFileBytes(state.files, state.dataDir, state.savedBytes,
                                             state.terminal.clock().Now(), &backup, ready);
      if (!backup.empty()) state.log.Write("damaged player file (not whole records) kept as " + PathText(backup));
      if (failure.ok()) state.playerFile.Wrote(state.files, state.dataDir, state.savedBytes, state.filesLock);
    }
  }
  if (failure.ok()) {
    players::DecodePlayerFile(state.savedBytes, state.savedPlayers);
    TakeMergedTable(state);
  } else {
    state.log.Write("could not save " + failure.Text());
  }
  return failure;
}

Result<std::string> PlayerFileBytes(CallState& state) {
  if (Status merged = MergeWithFile(state); !merged.ok()) return merged;
  return state.savedBytes;
}

void TakeSavedPlayers(CallState& state, std::string_view bytes) {
  players::DecodePlayerFile(bytes, state.savedPlayers);
  state.playerFile.Wrote(state.files, state.dataDir, bytes, state.filesLock);
  TakeMergedTable(state);
}

bool ReadPlayersAgain(CallState& state) {
  {
    // Only the look is under the lock: the merge needs none, and the caller's redraw may wait
    // on a held line. A file that cannot be locked or read now leaves the lists as the call
    // last saw them.
    const Result<players::FilesLock::Hold> hold = state.filesLock.Take();
    const Result<players::PlayerFileLook> look =
        hold.ok() ? state.playerFile.LookAgain(state.files, state.dataDir) : Result<players::PlayerFileLook>(hold.status());
    if (!look.ok()) {
      state.log.Write("could not read the players again (" + look.status().Text() +
                      "); the list shows them as this call last saw them");
      return false;
    }
    if (*look == players::PlayerFileLook::Unchanged) return false;
  }
  players::DecodePlayerFile(state.playerFile.bytes(), state.playersOnDisk);
  state.merge.Merge(state.playersOnDisk, state.playersAsRead, state.players.players(), state.callerNumber,
                    state.savedPlayers);
  TakeTable(state, state.savedPlayers);
  // What the call has not saved stays measured from the file as it is now.
  std::swap(state.playersAsRead, state.playersOnDisk);
  return true;
}

void PrepareForSaves(CallState& state) {
  // One more than the call holds: a player another node adds meanwhile.
  const std::size_t records = static_cast<std::size_t>(state.players.count()) + 1;
  state.merge.Prepare(records);
  MakeTouchedRoom(state.playersOnDisk, records);
  MakeTouchedRoom(state.savedPlayers, records);
  MakeTouchedRoom(state.savedBytes, records * players::kPlayerRecordSize);
}

void ShowFilesBusy(CallState& state) {
  state.log.Write("lock not obtained: the game's files are held on another line; caller handed back");
  ShowGameInUse(state);
}

Status FinishInterruptedStep(CallState& state, const players::FilesLock::Taken& taken) {
  // The call's first take looks for a journal in any spelling, as the sysop may have copied
  // one; a later take only as every door writes it, in capitals beside the lock file: one
  // look, where a listing of the directory would hold every node up at every take.
  const std::filesystem::path journal = taken.hookDoneBefore ? taken.lockDir / challenge::kStepJournalName
                                                             : challenge::StepJournalIn(state.files, taken.lockDir);
  if (const Result<bool> none = NothingThere(state.files, journal); none.ok() && *none) return {};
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
  // Each file is looked up once, and its real place found once for the names beside it: the
  // start of every call does this under the files' lock.
  const std::filesystem::path playerFile = players::PlayerFilePath(files, dir);
  const std::filesystem::path playersDir = RealPath(playerFile).parent_path();
  const std::filesystem::path challengeFile = challenge::ChallengeFilePath(files, dir);
  const std::vector<std::filesystem::path> saved = {playerFile,
                                                    players::PlayerBackupIn(files, playersDir),
                                                    challengeFile,
                                                    challenge::ChallengeBackupBeside(files, challengeFile),
                                                    FindDosFile(files, dir, kConfigFileName),
                                                    challenge::StepJournalIn(files, playersDir)};
  for (const std::filesystem::path& leftover : RemoveAbandonedTemporaries(files, saved)) {
    state.log.Write("removed " + PathText(leftover) + ", left by a save that was killed");
  }
}

}  // namespace kestrine::core
