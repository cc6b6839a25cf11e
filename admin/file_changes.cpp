/*
 * Turns a list of whole-file changes into backups and writes. All backups are made before the
 * first write; then a single changed file is replaced directly, while several are first recorded
 * together in the journal and written one by one.
 */
#include "admin/file_changes.h"

#include "admin/backups.h"
#include "common/file_journal.h"
#include "common/file_replace.h"
#include "door/challenge/step_journal.h"

namespace kestrine::admin {

FileError ApplyChanges(const std::filesystem::path& dir, const std::vector<FileChange>& changes, AdminIo& io) {
  std::vector<JournalWrite> writes;
  // One reading of the clock serves all the backups of a change.
  const DateTime now = io.clock.Now();
  for (const FileChange& change : changes) {
    if (change.after == change.before) continue;
    std::filesystem::path kept;
    if (FileError failed = KeepDatedBackup(change.file, change.before, now, kept)) return failed;
    io.out << "kept " << change.file.filename().string() << " as " << kept.string() << "\n";
    writes.push_back({RealPath(change.file), std::nullopt, change.after});
  }
  if (writes.size() == 1) return ReplaceFileContents(writes.front().file, writes.front().bytes);
  if (writes.empty()) return {};
  const std::filesystem::path journal = challenge::StepJournalPath(dir);
  if (FileError failed = WriteJournal(journal, writes)) return failed;
  for (const JournalWrite& write : writes) {
    // The journal stays: the next call (or run of this program) makes the writes again.
    if (FileError failed = MakeJournalWrite(write)) return failed;
  }
  // The journal goes last: removed before the final write, it could no longer finish a change that
  // was cut short.
  return RemoveFileDurably(journal);
}

}  // namespace kestrine::admin
