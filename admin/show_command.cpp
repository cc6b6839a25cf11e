// show: one player's whole record and the challenges he is in.
#include "admin/challenge_words.h"
#include "admin/commands.h"
#include "admin/exit_status.h"
#include "admin/player_selector.h"
#include "admin/text_output.h"
#include "admin/value_limits.h"
#include "common/money_text.h"
#include "door/challenge/challenge_names.h"

namespace kestrine::admin {

namespace {

std::string Money(Real48 amount) { return MoneyText(amount, 0); }

}  // namespace

int RunShow(AdminRun& run) {
  int status = kDone;
  const std::optional<OpenFiles> files = Open(run, Use::Read, true, status);
  if (!files) return status;
  const PlayerFile* players = &files->players;
  // Used without a test, which goes with the true given to Open above; RunSet passes false and
  // leaves the challenges alone.
  const challenge::ChallengeFile* challenges = &*files->challenges;
  const Selection selected = SelectPlayer(players->table, run.args.operands.front());
  // Entries are counted from 1, so 0 has to be caught before At is called.
  if (selected.index == 0) return Complain(run, kNotFound, selected.why);
  const players::PlayerRecord& r = players->table.At(selected.index);
  std::ostream& out = run.io.out;
  // Labels are filled out to 20 characters: "challenge earnings", the longest at 18, still leaves
  // two blanks before its value.
  auto line = [&](const char* label, const std::string& value) { out << "  " << PadRight(label, 20) << value << "\n"; };
  out << "Player #" << r.number << ": " << ShownPlayerName(r) << "\n";
  line("bank", Money(r.bank));
  line("minutes left", std::to_string(r.minutesLeft));
  const std::string kept = r.lastDate.Text();
  // The date is shown as stored and then as it can be read, since one stored text may have more
  // than one reading.
  line("last date", kept.empty() ? "(no date)" : ShownText(kept) + " (" + DateReadingText(kept) + ")");
  line("games", std::to_string(r.gamesPlayed));
  line("hands played", std::to_string(r.handsPlayed));
  line("hands won", std::to_string(r.handsWon));
  line("winning average", AverageText(r));
  line("largest win", Money(r.largestWin));
  line("largest loss", Money(r.largestLoss));
  line("challenge earnings", Money(r.challengeEarnings));
  line("reserved byte", std::to_string(r.reserved));
  // This is the place in the file, which need not equal the player's number.
  line("record", std::to_string(selected.index) + " of " + std::to_string(players->table.count()) + " in the file");
  int shown = 0;
  for (std::size_t at = 0; at < challenges->WholeRecordCount(); ++at) {
    const challenge::ChallengeRecord c = challenges->RecordAt(at);
    // Challenges refer to players by number, not by table index, so r.number is compared and not
    // selected.index.
    if (c.challenger != r.number && c.challengee != r.number) continue;
    // The heading waits for the first match; if none comes, shown stays 0 and the line after the
    // loop says so.
    if (shown++ == 0) out << "Challenges:\n";
    // Decides which side to name. For player 3, a challenge from 3 to 8 reads "challenged" and one
    // from 8 to 3 "challenged by", both with the name of 8.
    const bool issued = c.challenger == r.number;
    out << "  " << (issued ? "challenged " : "challenged by ")
        << NameOfNumber(players->table, issued ? c.challengee : c.challenger) << " for " << Money(c.stake)
        << ", points " << int{c.challengerPoints} << " to " << int{c.challengeePoints} << ": " << StageInWords(c.status)
        << "\n";
  }
  if (shown == 0) out << "Challenges: none\n";
  return kDone;
}

}  // namespace kestrine::admin
