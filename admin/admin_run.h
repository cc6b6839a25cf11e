#pragma once
// What every subcommand works with, and the steps they share: holding the game, finishing a
// killed call's step, reading the files and telling the sysop what failed.
#include <optional>
#include <string>

#include "admin/admin_io.h"
#include "admin/arguments.h"
#include "admin/data_files.h"
#include "admin/game_guard.h"
#include "door/challenge/challenge_file.h"

namespace kestrine::admin {

struct AdminRun {
  const Arguments& args;
  AdminIo& io;
};

// "kestrine-admin: message" on the error stream; returns status.
int Complain(AdminRun& run, int status, const std::string& message);

// HoldTheGame (forChange: the calls kept out too), or no value after saying why (status
// kGameInUse or kCannotRead).
[[nodiscard]] std::optional<GameGuard> HoldOrComplain(AdminRun& run, bool forChange, int& status);

// Before a change: the writes of a call killed in the middle of a challenge step are made
// first, as the door makes them, or the next call would make them over this change; an
// unsound journal is set aside as the door sets it aside (challenge::FinishStepJournal).
// False after saying why when they cannot be made.
[[nodiscard]] bool FinishKilledStep(AdminRun& run);

// The data files as a subcommand works on them.
struct OpenFiles {
  std::optional<GameGuard> guard;  // held until a change is written; let go after a read
  PlayerFile players;
  std::optional<challenge::ChallengeFile> challenges;  // read when asked for
};
enum class Use { Read, Change };

// Holds the game, finishes a killed call's step before a change, and reads the player file
// and, when asked, the challenge file. A read lets the guard go once the files are in. No
// value after saying why, with status the exit status.
[[nodiscard]] std::optional<OpenFiles> Open(AdminRun& run, Use use, bool withChallenges, int& status);

// Says that a change could not be written; returns kCannotRead.
int ChangeFailed(AdminRun& run, const Status& failed);

}  // namespace kestrine::admin
