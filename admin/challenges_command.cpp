// challenges: the challenge file in words; with --purge the finished ones are dropped, as
// the end of a call drops them.
#include "admin/challenge_words.h"
#include "admin/commands.h"
#include "admin/exit_status.h"
#include "admin/file_changes.h"
#include "admin/text_output.h"
#include "common/money_text.h"
#include "door/challenge/challenge_file.h"
#include "door/challenge/challenge_names.h"

namespace kestrine::admin {

namespace {

std::string NameOf(const players::PlayerTable& table, int16_t number) {
  return NameOfNumber(table, number) + " (#" + std::to_string(number) + ")";
}

void Describe(std::ostream& out, const PlayerFile& players, const challenge::ChallengeFile& challenges) {
  int number = 0;
  // Goes by whole records, so a piece of a record at the end of the file is not listed.
  for (std::size_t at = 0; at < challenges.WholeRecordCount(); ++at) {
    const challenge::ChallengeRecord c = challenges.RecordAt(at);
    out << ++number << ". " << NameOf(players.table, c.challenger) << " challenged "
        << NameOf(players.table, c.challengee) << " for " << MoneyText(c.stake, 0) << "; points "
        << int{c.challengerPoints} << " to " << int{c.challengeePoints} << "; " << StageInWords(c.status) << "\n";
  }
  if (number == 0) out << "No challenges.\n";
}

}  // namespace

int RunChallenges(AdminRun& run) {
  int status = kDone;
  // A purge writes, so it opens for a change: the guard in files then stays held past the write,
  // and a killed call's step is finished before the records are read.
  std::optional<OpenFiles> files = Open(run, run.args.purge ? Use::Change : Use::Read, true, status);
  if (!files) return status;
  challenge::ChallengeFile& challenges = *files->challenges;
  if (run.args.purge) {
    // The end of a call's own rule, on the bytes as read.
    std::string kept = challenge::UnfinishedChallengeRecords(challenges.bytes());
    if (Status failed = ApplyChanges(run.args.dir, {{challenges.path(), challenges.bytes(), kept}}, run.io);
        !failed.ok()) {
      return ChangeFailed(run, failed);
    }
    // Counted before the next assignment replaces challenges and moves kept away. With 5 whole
    // records read and the bytes of 3 kept, 5 - 3 gives 2 dropped.
    const std::size_t dropped = challenges.WholeRecordCount() - kept.size() / challenge::kChallengeRecordSize;
    run.io.out << "dropped " << dropped << " finished challenge" << (dropped == 1 ? "" : "s") << "\n";
    // The listing below then shows the file as just written, numbered from 1 again.
    challenges = challenges.WithBytes(std::move(kept));
  }
  Describe(run.io.out, files->players, challenges);
  return kDone;
}

}  // namespace kestrine::admin
