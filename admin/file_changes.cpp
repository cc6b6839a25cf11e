/*
 * Turns pairs of old and new contents into backups and writes. A first pass backs up each existing
 * file that differs and queues its new bytes, so a failed backup ends the change before any file
 * is replaced. One queued file is then replaced directly, while several go through the step
 * journal, which can undo a failed write.
 */
#include "admin/file_changes.h"

#include "admin/backups.h"
#include "common/file_journal.h"
#include "common/file_replace.h"
#include "common/path_text.h"
#include "door/challenge/step_journal.h"

namespace kestrine::admin {

Status ApplyChanges(const std::filesystem::path& dir, const std::vector<FileChange>& changes, AdminIo& io) {
  FileSystem& files = io.files;
  std::vector<StepWrite> writes;
  // Read once, so that the backups of one change are dated from the same moment.
  const DateTime now = io.clock.Now();
  for (const FileChange& change : changes) {
    if (change.after == change.before && !change.absent) continue;
    if (!change.absent) {
      Result<std::filesystem::path> kept = KeepDatedBackup(files, change.file, change.before, now);
      if (!kept.ok()) return kept.status();
      io.out << "kept " << PathText(change.file.filename()) << " as " << PathText(*kept) << "\n";
    }
    writes.push_back({RealPath(change.file), std::nullopt, change.after});
  }
  if (writes.empty()) return {};
  if (writes.size() == 1) return ReplaceFileContents(files, writes.front().file, writes.front().bytes);
  Result<JournalPlace> place = challenge::StepJournalPlace(files, dir);
  if (!place.ok()) return place.status();
  Result<FileStep> step = FileStep::Begin(files, *place, std::move(writes));
  if (!step.ok()) return step.status();
  if (Status made = step->Make(); !made.ok()) {
    if (!step->undoFailure().ok()) {
      io.err << "kestrine-admin: what was written could not be put back at once (" << step->undoFailure().Text()
             << "); the next call, or run of this program, completes it as " << challenge::kStepJournalName
             << " says\n";
    }
    return made;
  }
  // A failed commit is told but not returned: every write has been made by now, so the caller goes
  // on as after a success.
  if (Status committed = step->Commit(); !committed.ok()) {
    io.err << "kestrine-admin: the change is made, but " << committed.Text()
           << "; the next call, or run of this program, removes it\n";
  }
  return {};
}

}  // namespace kestrine::admin
