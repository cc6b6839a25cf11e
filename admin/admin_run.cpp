/*
 * Carries the steps that subcommands share around their own work. Open takes the guard, completes
 * a leftover journal before a change, and then reads the files, so the bytes it hands out already
 * include the journal's writes. A step that fails prints its message, and Open then returns no
 * value with status set for the caller to pass on.
 */
#include "admin/admin_run.h"

#include "admin/exit_status.h"
#include "common/file_journal.h"
#include "door/challenge/step_journal.h"

namespace kestrine::admin {

int Complain(AdminRun& run, int status, const std::string& message) {
  run.io.err << "kestrine-admin: " << message << "\n";
  return status;
}

std::optional<GameGuard> HoldOrComplain(AdminRun& run, bool forChange, int& status) {
  GuardRefusal refusal;
  std::optional<GameGuard> guard = HoldTheGame(run.args.dir, run.io.clock, forChange, refusal);
  if (guard) return guard;
  if (refusal.inUse) {
    status = Complain(run, kGameInUse, "the game is in use (a call is playing); nothing was done, try again later");
  } else {
    status = Complain(run, kCannotRead, "cannot guard the files: " + refusal.error.Text());
  }
  return std::nullopt;
}

bool FinishKilledStep(AdminRun& run) {
  const std::filesystem::path journal = challenge::StepJournalPath(run.args.dir);
  FileError error;
  // No journal counts as success, like a completed one; only a failed completion stops the change.
  switch (CompleteJournal(journal, &error)) {
    case JournalOutcome::None: return true;
    case JournalOutcome::Completed:
      run.io.out << "finished the challenge step of a call that was killed in the middle of it (" << journal.string()
                 << ")\n";
      return true;
    case JournalOutcome::Failed: break;
  }
  Complain(run, kCannotRead, "cannot finish the step of a killed call: " + error.Text());
  return false;
}

std::optional<OpenFiles> Open(AdminRun& run, Use use, bool withChallenges, int& status) {
  OpenFiles files;
  files.guard = HoldOrComplain(run, use == Use::Change, status);
  if (!files.guard) return std::nullopt;
  // Set ahead for the early returns below, which drop the value of Complain; the end of the
  // function replaces it with kDone.
  status = kCannotRead;
  if (use == Use::Change && !FinishKilledStep(run)) return std::nullopt;
  FileError error;
  std::optional<PlayerFile> players = ReadPlayerFile(run.args.dir, error);
  if (!players) {
    Complain(run, kCannotRead, "cannot read the player file: " + error.Text());
    return std::nullopt;
  }
  files.players = std::move(*players);
  if (withChallenges) {
    std::optional<ChallengeFile> challenges = ReadChallengeFile(run.args.dir, error);
    if (!challenges) {
      Complain(run, kCannotRead, "cannot read the challenge file: " + error.Text());
      return std::nullopt;
    }
    files.challenges = std::move(*challenges);
  }
  // Let go only after both reads, so no change can fall between them. For a change the guard
  // leaves inside files and is held as long as the caller keeps that object.
  if (use == Use::Read) files.guard.reset();
  status = kDone;
  return files;
}

int ChangeFailed(AdminRun& run, const FileError& failed) {
  return Complain(run, kCannotRead, "could not write " + failed.Text() + "; the files read before stand");
}

}  // namespace kestrine::admin
