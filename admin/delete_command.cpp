// delete: removes a player and the challenges he is in; the stakes his waiting challenges
// hold go back to their challengers.
#include "admin/challenge_words.h"
#include "admin/commands.h"
#include "admin/confirmation.h"
#include "admin/exit_status.h"
#include "admin/file_changes.h"
#include "admin/player_selector.h"
#include "admin/text_output.h"
#include "common/money_text.h"
#include "door/challenge/challenge_names.h"
#include "door/players/player_file.h"

namespace kestrine::admin {

int RunDelete(AdminRun& run) {
  int status = kDone;
  const std::optional<OpenFiles> files = Open(run, Use::Change, true, status);
  if (!files) return status;
  const PlayerFile* players = &files->players;
  const challenge::ChallengeFile* challenges = &*files->challenges;
  const Selection selected = SelectPlayer(players->table, run.args.operands.front());
  if (selected.index == 0) return Complain(run, kNotFound, selected.why);
  const players::PlayerRecord gone = players->table.At(selected.index);
  const std::string shown = ShownPlayerName(gone) + " (#" + std::to_string(gone.number) + ")";
  if (!Confirmed(run.io, run.args.yes, "Delete " + shown + " and the challenges he is in?")) return kNotConfirmed;

  std::vector<players::PlayerRecord> kept;
  for (int index = 1; index <= players->table.count(); ++index) {
    if (index != selected.index) kept.push_back(players->table.At(index));
  }
  players::PlayerTable remaining(std::move(kept));
  std::string stay;
  std::size_t dropped = 0;
  for (std::size_t at = 0; at < challenges->WholeRecordCount(); ++at) {
    const challenge::ChallengeRecord c = challenges->RecordAt(at);
    if (c.challenger != gone.number && c.challengee != gone.number) {
      stay += challenges->RecordBytes(at);
      continue;
    }
    ++dropped;
    // A stake goes back only to a challenger who stays; the one who is deleted takes his own.
    if (HoldsStake(c) && c.challenger != gone.number && challenge::FindPlayerByNumber(remaining, c.challenger)) {
      challenge::CreditPlayer(remaining, c.challenger, c.stake, Real48());
      run.io.out << "gave " << ShownPlayerName(*challenge::FindPlayerByNumber(remaining, c.challenger))
                 << " back the stake of " << MoneyText(c.stake, 0) << "\n";
    }
  }
  // The challenges go first: a crash before the banks are written loses the stakes for the
  // moment (the journal gives them back), never pays them twice.
  const std::vector<FileChange> changes = {
      {challenges->path(), challenges->bytes(), stay},
      {players->path, players->bytes, players::EncodePlayerFile(remaining)},
  };
  if (Status failed = ApplyChanges(run.args.dir, changes, run.io); !failed.ok()) return ChangeFailed(run, failed);
  run.io.out << "deleted " << shown << " and " << dropped << " challenge" << (dropped == 1 ? "" : "s") << "\n";
  return kDone;
}

}  // namespace kestrine::admin
