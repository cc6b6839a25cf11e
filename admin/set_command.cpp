// set: changes fields of one player's record, all of them or none.
#include "admin/commands.h"
#include "admin/exit_status.h"
#include "admin/file_changes.h"
#include "admin/player_selector.h"
#include "admin/set_fields.h"
#include "admin/text_output.h"
#include "common/settings.h"
#include "door/players/player_file.h"

namespace kestrine::admin {

// The change is made in the table in memory, then the whole file is encoded again and given to
// ApplyChanges along with the bytes it was read as. Each early return comes before that call.
int RunSet(AdminRun& run) {
  int status = kDone;
  std::optional<OpenFiles> files = Open(run, Use::Change, false, status);
  if (!files) return status;
  PlayerFile* file = &files->players;
  const Selection selected = SelectPlayer(file->table, run.args.operands.front());
  if (selected.index == 0) return Complain(run, kNotFound, selected.why);
  // This must stay a reference: the table encoded below shows the new values only because they are
  // written into its own entry.
  players::PlayerRecord& record = file->table.At(selected.index);
  std::vector<std::string> problems;
  // A date is kept in the form the door writes it in.
  const DatesRule dates = ReadSettings(run.io.files, run.args.dir).settings.dates;
  if (!ApplyAssignments(record, {run.args.operands.begin() + 1, run.args.operands.end()}, dates, problems)) {
    // The statuses of these calls are dropped; the command ends with the one from the closing
    // message.
    for (const std::string& problem : problems) Complain(run, kUsage, problem);
    return Complain(run, kUsage, "nothing was changed");
  }
  if (Status failed =
          ApplyChanges(run.args.dir, {{file->path, file->bytes, players::EncodePlayerFile(file->table)}}, run.io);
      !failed.ok()) {
    return ChangeFailed(run, failed);
  }
  run.io.out << "set " << ShownPlayerName(record) << " (#" << record.number << ")\n";
  return kDone;
}

}  // namespace kestrine::admin
