#include "door/core/save_progress.h"

#include "common/door_config.h"
#include "common/dos_names.h"
#include "common/file_journal.h"
#include "common/file_replace.h"
#include "door/challenge/challenge_file.h"
#include "door/challenge/step_journal.h"
#include "door/core/end_call.h"
#include "door/players/player_file.h"

namespace kestrine::core {

FileError SavePlayerFile(CallState& state) {
  std::filesystem::path backup;
  const FileError failure = players::SavePlayers(state.dataDir, state.players, MinutesToStore(state), &backup);
  if (!backup.empty()) state.log.Write("damaged player file (not whole records) kept as " + backup.string());
  if (failure) state.log.Write("could not save " + failure.Text());
  return failure;
}

std::string PlayerFileBytes(CallState& state) {
  players::StoreCallerMinutes(state.players, MinutesToStore(state));
  return players::EncodePlayerFile(state.players);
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
