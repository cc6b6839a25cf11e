/*
 * Opens the data files for a subcommand in a fixed order: hold the game, finish a killed call's
 * step if a change is to follow, then read the players and, if asked, the challenges. What fails
 * is told on the error stream through Complain. The caller learns of it from an empty optional or
 * a false, which means stop, and finds the exit status in the variable it passed to Open or
 * HoldOrComplain.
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
  // A wait of 0 is a value given, so it stands and is not replaced by kGameWaitMs. The parser's
  // limit keeps the product within an int: 86400 seconds are 86400000 ms.
  const int waitMs = run.args.waitSeconds ? *run.args.waitSeconds * 1000 : kGameWaitMs;
  Result<GameGuard> guard = HoldTheGame(run.io.files, run.args.dir, run.io.clock, forChange, waitMs);
  if (guard.ok()) return std::move(*guard);
  if (guard.status().code() == StatusCode::Busy) {
    // A read waits only for a save; a change for every call, and for another change.
    const char* why = forChange ? "a call is playing, or another change is being made" : "a call is saving";
    status = Complain(run, kGameInUse,
                      std::string("the game is in use (") + why + "); nothing was done, try again later");
  } else {
    status = Complain(run, kCannotRead, "cannot guard the files: " + guard.status().Text());
  }
  return std::nullopt;
}

bool FinishKilledStep(AdminRun& run) {
  Result<challenge::StepJournalOutcome> done =
      challenge::FinishStepJournal(run.io.files, run.args.dir, run.io.clock.Now());
  if (!done.ok()) {
    Complain(run, kCannotRead, "cannot finish the step of a killed call: " + done.status().Text());
    return false;
  }
  if (done->outcome != JournalOutcome::None) run.io.out << challenge::StepJournalOutcomeText(*done) << "\n";
  return true;
}

std::optional<OpenFiles> Open(AdminRun& run, Use use, bool withChallenges, int& status) {
  OpenFiles files;
  files.guard = HoldOrComplain(run, use == Use::Change, status);
  if (!files.guard) return std::nullopt;
  // Set ahead of the steps below, which share this status when they fail; kDone replaces it once
  // everything is read.
  status = kCannotRead;
  if (use == Use::Change && !FinishKilledStep(run)) return std::nullopt;
  Result<PlayerFile> players = ReadPlayerFile(run.io.files, run.args.dir);
  if (!players.ok()) {
    Complain(run, kCannotRead, "cannot read the player file: " + players.status().Text());
    return std::nullopt;
  }
  files.players = std::move(*players);
  if (withChallenges) {
    Result<challenge::ChallengeFile> challenges = challenge::ChallengeFile::ReadAsItIs(run.io.files, run.args.dir);
    if (!challenges.ok()) {
      Complain(run, kCannotRead, "cannot read the challenge file: " + challenges.status().Text());
      return std::nullopt;
    }
    files.challenges = std::move(*challenges);
  }
  // A read has its files in memory by now, so the calls need not wait while it prints.
  if (use == Use::Read) files.guard.reset();
  status = kDone;
  return files;
}

int ChangeFailed(AdminRun& run, const Status& failed) {
  return Complain(run, kCannotRead, "could not write " + failed.Text() + "; the files read before stand");
}

}  // namespace kestrine::admin
