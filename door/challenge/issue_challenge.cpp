#include "door/challenge/issue_challenge.h"

#include <optional>
#include <vector>
#include <string>

#include "common/numbers.h"
#include "door/challenge/challenge_file.h"
#include "door/challenge/challenge_hands.h"
#include "door/challenge/challenge_names.h"
#include "door/challenge/challenge_panel.h"
#include "door/challenge/contest_notes.h"
#include "door/challenge/stake_in_play.h"
#include "door/challenge/open_challenge_file.h"
#include "door/challenge/step_journal.h"
#include "door/screens/menu.h"
#include "common/money_text.h"
#include "door/terminal/exits.h"

namespace kestrine::challenge {

namespace {

// The challengee's entry, or 0 when the caller chose to leave.
int AskForChallengee(ChallengeContext& context) {
  terminal::Terminal& t = context.terminal;
  const int16_t caller = context.players.Current().number;
  for (;;) {
    std::string entry = AskForName(t, "\x1b[35m Enter Person's Name to Challenge (0->Quit)");
    if (!entry.empty() && entry[0] == '0') return 0;
    int found = FindTypedName(context.players, entry);
    if (found != 0 && context.players.At(found).number != caller) return found;
    t.WriteAt(40, 5, "\x1b[31m NAME NOT FOUND");
  }
}

// An amount both banks can cover. Text that is not a number, and amounts of zero or below
// (a negative stake would pay out of nothing), are asked for again without a word.
Real48 AskForStake(terminal::Terminal& t, Real48 callerBank, Real48 challengeeBank) {
  for (;;) {
    t.WriteAt(46, 6, "->                      ");
    t.MoveCursor(49, 6);
    std::optional<double> typed = ReadDecimalNumber(t.ReadLine(30));
    if (!typed) continue;
    Real48 amount = Real48::FromDouble(*typed);
    if (amount <= Real48()) continue;
    if (amount > callerBank || amount > challengeeBank) {
      t.WriteAt(40, 7, "\x1b[1;34m NON SUFFICIENT FUNDS");
      continue;
    }
    return amount;
  }
}

// The stake then stays with the caller when it cannot be saved.
Status SaveIssued(ChallengeContext& context, ChallengeFile& file, const ChallengeRecord& record,
                  const std::optional<ContestNote>& note) {
  return SaveIssuedChallenge(context, file, record, note ? note->Clearing() : std::vector<StepWrite>{});
}

std::string Issued(const ChallengeContext& context, const ChallengeRecord& record) {
  return "challenged " + LoggedName(context.players, record.challengee) + " for " + TwoDecimalText(record.stake) +
         " with " + std::to_string(record.challengerPoints) + " points";
}

}  // namespace

Status SaveIssuedChallenge(ChallengeContext& context, ChallengeFile& file, const ChallengeRecord& record,
                           std::vector<StepWrite> alsoWrites) {
  Result<players::FilesLock::Hold> hold = context.call.HoldFiles();
  if (!hold.ok()) {
    LogLockNotObtained(context, hold.status());
    return hold.status();
  }
  if (Status read = file.Reload(); !read.ok()) {
    context.call.Log("could not save the challenge step: " + read.Text() + "; nothing of it was written");
    return read;
  }
  if (file.RecordCount() >= kMaxChallengeRecords) {
    context.call.Log("the challenge file holds all the challenges it can; the challenge was not issued");
    return Status::Failure(StatusCode::NoSpace, 0, file.path(), "append");
  }
  return MakeChallengeStep(context, file, file.RecordCount(), record, WithPlayers::Yes, std::move(alsoWrites));
}

// A challenge as it is issued: waiting, seen by nobody, the challenger's points to come.
ChallengeRecord NewChallenge(int16_t challengee, int16_t challenger, Real48 stake) {
  ChallengeRecord record;
  record.challengee = challengee;
  record.challenger = challenger;
  record.stake = stake;
  record.challengeePoints = 0;
  record.status = OutcomeWaiting;
  return record;
}

// The challenger's five hands. A call ended among them stands as played when the sysop says
// so (HangUp = settles): the hands not played count nothing, and a challenge that cannot be
// saved now is left in the note for the caller's next call.
void PlayChallengersHands(ChallengeContext& context, ChallengeFile& file, ChallengeRecord& record,
                          std::optional<ContestNote>& note, StakeInPlay& held) {
  ContestProgress progress;
  if (context.settleCutShort) note.emplace(context, PlayKind::ChallengerContest, record).Follow(progress);
  try {
    record.challengerPoints = PlayChallengeHands(context, ChallengeRole::Challenger, &progress);
  } catch (const terminal::EndCallRequest& end) {
    if (context.settleCutShort) {
      record.challengerPoints = progress.points;
      if (SaveIssued(context, file, record, note).ok()) {
        held.Commit();
        context.call.Log(Issued(context, record) + " after " + terminal::EndReasonText(end.reason) + " (" +
                         std::to_string(progress.hands) + " of 5 hands played)");
      }
    }
    throw;
  }
}

void IssueChallenge(ChallengeContext& context) {
  terminal::Terminal& t = context.terminal;
  players::PlayerTable& table = context.players;
  screens::ClearMenuPanel(t);

  int challengeeIndex = AskForChallengee(context);
  if (challengeeIndex == 0) {
    context.call.RedrawMenuTitle();
    return;
  }
  const players::PlayerRecord& challengee = table.At(challengeeIndex);
  const int16_t challengeeNumber = challengee.number;
  t.WriteAt(32, 3, "\x1b[1;38m          " + ZerosAsBlanks(players::ScreenSafeName(challengee.name.Text())));
  t.WriteAt(40, 4, " Has a BANK of   $\x1b[32m" + MoneyText(challengee.bank, 14));

  ChallengeFile file = OpenChallengeFileOrStop(context);
  t.WriteAt(40, 5, "\x1b[35mEnter the Amount of Money to Bet.");
  Real48 stake = AskForStake(t, table.Current().bank, challengee.bank);

  StakeInPlay held(table, stake, context.stakeInPlay);
  context.call.RefreshStatusPanel();

  ChallengeRecord record = NewChallenge(challengeeNumber, table.Current().number, stake);
  std::optional<ContestNote> note;
  PlayChallengersHands(context, file, record, note, held);
  const auto issue = [&] {
    if (!SaveIssued(context, file, record, note).ok()) return false;
    held.Commit();
    context.call.Log(Issued(context, record));
    return true;
  };
  // When a contest cut short stands as played, the challenge stands once its hands are
  // played: it is saved before the points are shown, so that hanging up at them changes
  // nothing. Otherwise it is issued when the caller has seen them, as it always was.
  std::optional<bool> issued;
  if (context.settleCutShort) issued = issue();
  if (issued.value_or(true)) ShowChallengerPoints(context, record.challengerPoints);
  if (!issued) issued = issue();
  if (!*issued) {
    if (note) note->Clear();
    held.GiveBack();
    context.call.RefreshStatusPanel();
    TellStepNotSaved(t);
  }
  context.call.RedrawMenuTitle();
}

}  // namespace kestrine::challenge
