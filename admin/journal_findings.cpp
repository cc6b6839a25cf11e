/*
 * Looks at the step journal and turns its outcome into at most one finding, then adds one for each
 * journal set aside earlier. Both kinds go to the end of the caller's list, in that order. A
 * journal that cannot be looked at is Unreadable; the other findings are Problems.
 */
#include "admin/journal_findings.h"

#include <string>

#include "common/file_journal.h"
#include "common/path_text.h"
#include "door/challenge/step_journal.h"

namespace kestrine::admin {

namespace {

constexpr const char* kStepJournal = challenge::kStepJournalName;

// A finding of the journal as CompleteJournal would take it now.
void CheckJournal(FileSystem& files, const std::filesystem::path& dir, std::vector<Finding>& out) {
  Result<JournalPlace> place = challenge::StepJournalPlace(files, dir);
  // A failure to get the journal's place is carried on as a failed look, so that one test below
  // reports both.
  Result<JournalCompletion> look =
      place.ok() ? LookAtJournal(files, *place) : Result<JournalCompletion>(place.status());
  if (!look.ok()) {
    out.push_back({Severity::Unreadable, kStepJournal,
                   "cannot be looked at (" + look.status().Text() +
                       "); until it can, every call stops before it reads the files"});
    return;
  }
  const std::string killed = "a call was killed, or could not save, in the middle of a challenge step; ";
  switch (look->outcome) {
    case JournalOutcome::None: break;
    case JournalOutcome::Finished:
      out.push_back({Severity::Problem, kStepJournal, killed + "the next call, or a repair, finishes it"});
      break;
    case JournalOutcome::Undone:
      out.push_back({Severity::Problem, kStepJournal, killed + "the next call, or a repair, undoes it"});
      break;
    case JournalOutcome::Unsound:
      out.push_back({Severity::Problem, kStepJournal,
                     "no call can finish it (" + look->unsound.Text() +
                         "); the next call, or a repair, sets it aside as " + challenge::kSetAsideJournalName +
                         " (or a dated name) and makes none of its writes"});
      break;
  }
}

}  // namespace

void CheckStepJournals(FileSystem& files, const std::filesystem::path& dir, std::vector<Finding>& out) {
  // This look comes first because a failure to list the journals set aside adds no finding of its
  // own.
  CheckJournal(files, dir, out);
  Result<std::vector<std::filesystem::path>> aside = challenge::SetAsideJournals(files, dir);
  if (!aside.ok()) return;  // a directory that cannot be listed is told of the journal above
  for (const std::filesystem::path& journal : *aside) {
    // Listed under its own file name, which may be a dated one, so that several can be told apart.
    out.push_back({Severity::Problem, PathText(journal.filename()),
                   "the journal of a challenge step that no call could finish, set aside with none of its writes "
                   "made: read it (the file names in it are text), then delete it"});
  }
}

}  // namespace kestrine::admin
