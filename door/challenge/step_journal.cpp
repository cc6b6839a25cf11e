#include "door/challenge/step_journal.h"

#include <string>
#include <utility>
#include <vector>

#include "common/dos_names.h"
#include "common/file_journal.h"
#include "common/file_replace.h"
#include "door/players/player_file.h"

namespace kestrine::challenge {

std::filesystem::path StepJournalPath(FileSystem& files, const std::filesystem::path& dataDir) {
  return FindDosFile(files, players::PlayerFileRealDirectory(files, dataDir), kStepJournalName);
}

namespace {

Status NotSaved(ChallengeContext& context, const Status& why, std::string_view what) {
  context.log("could not save the challenge step: " + why.Text() + "; " + std::string(what));
  return why;
}

}  // namespace

Status MakeChallengeStep(ChallengeContext& context, ChallengeFile& file, int recordNumber,
                         const ChallengeRecord& record, WithPlayers withPlayers) {
  std::string playerFile;
  std::filesystem::path playerPath;
  if (withPlayers == WithPlayers::Yes) {
    Result<std::string> bytes = context.playerFileBytes();
    if (!bytes.ok()) return NotSaved(context, bytes.status(), "nothing of it was written");
    playerFile = std::move(*bytes);
    Result<std::filesystem::path> found = players::PlayerFileToReplace(context.files, context.dataDir);
    if (!found.ok()) return NotSaved(context, found.status(), "nothing of it was written");
    playerPath = RealPath(*found);
  }
  const ChallengeRecordBytes bytes = EncodeChallengeRecord(record);
  std::vector<StepWrite> writes = {
      {RealPath(file.path()), static_cast<uint64_t>(recordNumber) * kChallengeRecordSize,
       std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size())},
  };
  // The player file last: it is replaced in one step, so a failure there leaves it as it was
  // and only the record must be put back.
  if (withPlayers == WithPlayers::Yes) {
    writes.push_back({playerPath, std::nullopt, playerFile});
  }
  Result<FileStep> step = FileStep::Begin(context.files, StepJournalPath(context.files, context.dataDir), std::move(writes));
  if (!step.ok()) return NotSaved(context, step.status(), "nothing of it was written");
  if (Status made = step->Make(); !made.ok()) {
    if (step->undoFailure().ok()) return NotSaved(context, made, "what was written of it was put back");
    return NotSaved(context, made,
                    "it could not be put back at once (" + step->undoFailure().Text() +
                        "): whoever next holds the files completes it as " + kStepJournalName + " says");
  }
  if (Status committed = step->Commit(); !committed.ok()) {
    context.log("the challenge step was saved, but its journal stays (" + committed.Text() +
                "): whoever next holds the files makes the same writes again and removes it");
  }
  file.Took(recordNumber, record);
  if (withPlayers == WithPlayers::Yes) context.playerFileSaved(playerFile);
  return {};
}

void LogLockNotObtained(ChallengeContext& context, const Status& why) {
  context.log("could not save the challenge step: the lock was not obtained (" + why.Text() +
              "); nothing of it was written");
}

}  // namespace kestrine::challenge
