/*
 * Saves a challenge record, the player file and other writes as one journaled step, and deals with
 * a journal that an earlier call left. MakeChallengeStep and MakePlayersStep both go through
 * MakeStep, which gathers the writes, begins the step, makes it and commits it. FinishStepJournal
 * is the other half: it completes a journal it finds, or renames an unsound one so that it is out
 * of the way. StepJournalOutcomeText words the result for a log, and SetAsideJournals lists the
 * renamed journals.
 */
#include "door/challenge/step_journal.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/ascii.h"
#include "common/dated_names.h"
#include "common/dos_names.h"
#include "common/file_io.h"
#include "common/file_journal.h"
#include "common/file_replace.h"
#include "common/path_text.h"
#include "door/challenge/plays_in_progress.h"
#include "door/players/player_file.h"

namespace kestrine::challenge {

// The real directory is used so that nodes reaching the player file by different paths meet the
// same journal.
std::filesystem::path StepJournalPath(FileSystem& files, const std::filesystem::path& dataDir) {
  return StepJournalIn(files, players::PlayerFileRealDirectory(files, dataDir));
}

std::filesystem::path StepJournalIn(FileSystem& files, const std::filesystem::path& playersDir) {
  return FindDosFile(files, playersDir, kStepJournalName);
}

Result<JournalPlace> StepJournalPlace(FileSystem& files, const std::filesystem::path& dataDir) {
  const std::filesystem::path dir = players::PlayerFileRealDirectory(files, dataDir);
  JournalPlace place;
  Result<std::filesystem::path> journal = LookUpDosFile(files, dir, kStepJournalName);
  if (!journal.ok()) return journal.status();
  place.journal = std::move(*journal);
  // All three files are looked up beside the real player file. One failed lookup fails the whole,
  // so a JournalPlace with a file left out is not returned.
  for (std::string_view name : {std::string_view(players::kPlayerFileName), kChallengeFileName,
                                std::string_view(kPlaysFileName)}) {
    Result<std::filesystem::path> file = LookUpDosFile(files, dir, name);
    if (!file.ok()) return file.status();
    place.files.push_back(std::move(*file));
  }
  return place;
}

namespace {

namespace fs = std::filesystem;

// KESTSTEP.BAD when no file of that name (in any case) is there, else the first dated name
// that is free.
Result<fs::path> SetAsideName(FileSystem& files, const fs::path& dir, const DateTime& now) {
  Result<fs::path> plain = LookUpDosFile(files, dir, kSetAsideJournalName);
  if (!plain.ok()) return plain.status();
  // A check that itself fails counts as a name in use, and a dated name is tried instead.
  if (Result<bool> free = NothingThere(files, *plain); free.ok() && *free) return *plain;
  return FreeDatedName(files, dir, "KESTSTEP.", ".BAD", now);
}

bool IsSetAsideName(std::string_view name) {
  const std::string upper = AsciiUpper(name);
  // The plain KESTSTEP.BAD passes too, its one dot serving both tests, as does any name with a
  // date between the two parts.
  return upper.starts_with("KESTSTEP.") && upper.ends_with(".BAD");
}

// Logs the failure and hands the same status back, so that each early exit in MakeStep is a single
// return.
Status NotSaved(ChallengeContext& context, const Status& why, std::string_view what) {
  context.call.Log("could not save the challenge step: " + why.Text() + "; " + std::string(what));
  return why;
}

// The writes, then the player file when asked for, in one step; what was saved of the
// players, or nothing.
Result<std::optional<std::string>> MakeStep(ChallengeContext& context, std::vector<StepWrite> writes,
                                            WithPlayers withPlayers) {
  // Stays empty when the players are not part of the step, which also skips PlayerFileSaved at the
  // end.
  std::optional<std::string> playerFile;
  if (withPlayers == WithPlayers::Yes) {
    Result<std::string> bytes = context.call.PlayerFileBytes();
    if (!bytes.ok()) return NotSaved(context, bytes.status(), "nothing of it was written");
    Result<std::filesystem::path> found = players::PlayerFileToReplace(context.files, context.dataDir);
    if (!found.ok()) return NotSaved(context, found.status(), "nothing of it was written");
    // The player file last: it is replaced in one step, so a failure there leaves it as it
    // was and only the writes before it must be put back.
    writes.push_back({RealPath(*found), std::nullopt, *bytes});
    // Kept so that PlayerFileSaved later receives the very bytes that were written. The move must
    // follow the push_back above, which copies them.
    playerFile = std::move(*bytes);
  }
  Result<JournalPlace> place = StepJournalPlace(context.files, context.dataDir);
  if (!place.ok()) return NotSaved(context, place.status(), "nothing of it was written");
  Result<FileStep> step = FileStep::Begin(context.files, *place, std::move(writes));
  if (!step.ok()) return NotSaved(context, step.status(), "nothing of it was written");
  if (Status made = step->Make(); !made.ok()) {
    // Make has already tried to undo its writes by now; undoFailure tells whether that worked, and
    // so which message is true.
    if (step->undoFailure().ok()) return NotSaved(context, made, "what was written of it was put back");
    return NotSaved(context, made,
                    "it could not be put back at once (" + step->undoFailure().Text() +
                        "): whoever next holds the files completes it as " + kStepJournalName + " says");
  }
  // Not a failure of the step, because the writes are made. Reporting one would have callers such
  // as IssueLeft restore the old bank in memory while the files hold the new one.
  if (Status committed = step->Commit(); !committed.ok()) {
    context.call.Log("the challenge step was saved, but its journal stays (" + committed.Text() +
                "): whoever next holds the files makes the same writes again and removes it");
  }
  if (playerFile) context.call.PlayerFileSaved(*playerFile);
  return playerFile;
}

}  // namespace

Result<StepJournalOutcome> FinishStepJournal(FileSystem& files, const fs::path& dataDir, const DateTime& now) {
  // Nearly every take of the lock finds no journal: only one that is there needs the files.
  Result<bool> none = NothingThere(files, StepJournalPath(files, dataDir));
  if (!none.ok()) return none.status();
  // An outcome left at its default stands for no journal found, the usual case.
  if (*none) return StepJournalOutcome{};
  Result<JournalPlace> place = StepJournalPlace(files, dataDir);
  if (!place.ok()) return place.status();
  Result<JournalCompletion> completed = CompleteJournal(files, *place);
  if (!completed.ok()) return completed.status();
  StepJournalOutcome done{completed->outcome, place->journal, {}, completed->unsound};
  // A finished or undone journal needs nothing more. An unsound one is renamed below, because
  // under its own name each later call would come upon it again.
  if (done.outcome != JournalOutcome::Unsound) return done;
  Result<fs::path> aside = SetAsideName(files, place->journal.parent_path(), now);
  if (!aside.ok()) return aside.status();
  if (Status renamed = files.Rename(place->journal, *aside); !renamed.ok()) {
    return renamed.About(place->journal, "set aside as " + PathText(aside->filename()));
  }
  // As after any rename: every reader sees it gone whatever the directory's flush says.
  (void)files.SyncDirectory(place->journal.parent_path());
  // Filled in for an unsound journal alone, so StepJournalOutcomeText reads it in that case only.
  done.setAsideAs = std::move(*aside);
  return done;
}

std::string StepJournalOutcomeText(const StepJournalOutcome& done) {
  const std::string journal = PathText(done.journal);
  switch (done.outcome) {
    // An empty text means there is nothing to report.
    case JournalOutcome::None: return {};
    case JournalOutcome::Finished:
      return "finished the challenge step of a call that was killed in the middle of it (" + journal + ")";
    case JournalOutcome::Undone: return "undid the challenge step of a call that could not save it (" + journal + ")";
    case JournalOutcome::Unsound:
      return "set aside the challenge step's journal " + journal + " as " + PathText(done.setAsideAs.filename()) +
             ", none of its writes made: " + done.unsound.Text();
  }
  return {};
}

Result<std::vector<fs::path>> SetAsideJournals(FileSystem& files, const fs::path& dataDir) {
  const fs::path dir = players::PlayerFileRealDirectory(files, dataDir);
  // An empty path names no directory to list, so the current one is listed instead. The results
  // are still built on the empty path and come out as bare file names.
  Result<std::vector<std::string>> names = files.List(dir.empty() ? fs::path(".") : dir);
  if (!names.ok()) return names.status();
  std::vector<fs::path> kept;
  for (const std::string& name : *names) {
    if (IsSetAsideName(name)) kept.push_back(dir / name);
  }
  // A directory lists its names in no fixed order, so sorting gives the same result each time.
  std::sort(kept.begin(), kept.end());
  return kept;
}

// Asks for no lock itself; SaveIssuedChallenge, for one, holds the files around this call. A
// record number equal to the record count appends, and a lower one overwrites.
Status MakeChallengeStep(ChallengeContext& context, ChallengeFile& file, int recordNumber,
                         const ChallengeRecord& record, WithPlayers withPlayers, std::vector<StepWrite> alsoWrites) {
  const ChallengeRecordBytes bytes = EncodeChallengeRecord(record);
  // Records are numbered from 0 and lie end to end: at 13 bytes each, number 4 begins at byte 52.
  // This write comes first, then those given, then the player file that MakeStep adds.
  std::vector<StepWrite> writes = {
      {RealPath(file.path()), static_cast<uint64_t>(recordNumber) * kChallengeRecordSize,
       std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size())},
  };
  for (StepWrite& write : alsoWrites) writes.push_back(std::move(write));
  Result<std::optional<std::string>> made = MakeStep(context, std::move(writes), withPlayers);
  if (!made.ok()) return made.status();
  // Told only after the step succeeded, so that the open handle does not take on a record the file
  // never received.
  file.Took(recordNumber, record);
  return {};
}

// For changes that touch no challenge record; the player file always goes with the writes given.
Status MakePlayersStep(ChallengeContext& context, std::vector<StepWrite> writes) {
  return MakeStep(context, std::move(writes), WithPlayers::Yes).status();
}

// For callers that fail before any step begins, so the log can say that nothing was written.
void LogLockNotObtained(ChallengeContext& context, const Status& why) {
  context.call.Log("could not save the challenge step: the lock was not obtained (" + why.Text() +
              "); nothing of it was written");
}

}  // namespace kestrine::challenge
