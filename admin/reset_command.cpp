// reset: a new season. Both files are kept as dated copies, then emptied; with --keep-names
// every player stays, with the starting money and his counters at zero.
#include "admin/commands.h"
#include "admin/confirmation.h"
#include "admin/exit_status.h"
#include "admin/file_changes.h"
#include "common/door_config.h"
#include "common/file_io.h"
#include "door/challenge/plays_in_progress.h"
#include "door/players/player_file.h"

namespace kestrine::admin {

namespace {

// The record a returning player starts the season with: his number and name, nothing else.
players::PlayerRecord NewSeason(const players::PlayerRecord& old, Real48 startingMoney) {
  players::PlayerRecord fresh;
  fresh.number = old.number;
  fresh.name = old.name;
  fresh.bank = startingMoney;
  // No date: his next call is a new day, which gives him the day's minutes.
  fresh.lastDate.Assign("");
  return fresh;
}

}  // namespace

int RunReset(AdminRun& run) {
  int status = kDone;
  const std::optional<OpenFiles> files = Open(run, Use::Change, true, status);
  if (!files) return status;
  const PlayerFile* players = &files->players;
  const challenge::ChallengeFile* challenges = &*files->challenges;
  players::PlayerTable next;
  if (run.args.keepNames) {
    const Result<DoorConfig> config = ReadDoorConfig(run.io.files, run.args.dir);
    if (!config.ok()) return Complain(run, kCannotRead, "cannot read the starting money: " + config.status().Text());
    for (const players::PlayerRecord& record : players->table.players()) {
      next.Append(NewSeason(record, config->startingMoney));
    }
  }
  const std::string question = run.args.keepNames ? "Start a new season, every player back to the starting money?"
                                                  : "Start a new season with no players?";
  if (!Confirmed(run.io, run.args.yes, question)) return kNotConfirmed;
  // A file already empty is left alone, with no copy. The challenges go first, so that no
  // old stake is ever paid into a new season's bank; so do the plays in progress, which the
  // next call would otherwise settle into the new season.
  std::vector<FileChange> changes = {{challenges->path(), challenges->bytes(), ""}};
  const std::filesystem::path plays = challenge::PlaysPath(run.io.files, run.args.dir);
  if (Result<std::string> inProgress = ReadFileBytes(run.io.files, plays); inProgress.ok()) {
    changes.push_back({plays, *inProgress, ""});
  } else if (inProgress.status().code() != StatusCode::NotFound) {
    return Complain(run, kCannotRead, "cannot read the plays in progress: " + inProgress.status().Text());
  }
  changes.push_back({players->path, players->bytes, players::EncodePlayerFile(next)});
  if (Status failed = ApplyChanges(run.args.dir, changes, run.io); !failed.ok()) return ChangeFailed(run, failed);
  run.io.out << "new season: " << next.count() << " player" << (next.count() == 1 ? "" : "s") << ", no challenges\n";
  return kDone;
}

}  // namespace kestrine::admin
