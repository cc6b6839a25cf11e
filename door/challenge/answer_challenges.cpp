#include "door/challenge/answer_challenges.h"

#include <optional>
#include <string>
#include <vector>

#include "common/ascii.h"
#include "common/blanks.h"
#include "door/challenge/challenge_file.h"
#include "door/challenge/challenge_hands.h"
#include "door/challenge/challenge_names.h"
#include "door/challenge/challenge_panel.h"
#include "door/challenge/challenge_status.h"
#include "door/challenge/contest_notes.h"
#include "door/challenge/open_challenge_file.h"
#include "door/challenge/step_journal.h"
#include "door/screens/menu.h"
#include "door/screens/prompts.h"
#include "door/terminal/exits.h"
#include "common/money_text.h"

namespace kestrine::challenge {

namespace {

void ShowChallenge(terminal::Terminal& t, const ChallengeRecord& record, std::string_view name) {
  std::string money = WithoutBlanks(MoneyText(record.stake, 20));
  screens::ClearMenuPanel(t);
  t.WriteAt(41, 3, "\x1b[37m You have been challenged by:");
  t.WriteAt(50, 4, "\x1b[34m " + std::string(name));
  t.WriteAt(45, 5, "\x1b[37m   For the Amount of");
  t.WriteAt(50, 6, "\x1b[34m$ " + money);
  t.WriteAt(33, 9, "\x1b[36m DO YOU WISH TO ACCEPT THIS CHALLENGE?");
  t.WriteAt(38, 10, "\x1b[32m Y)es N)o S)kip it for now  ->");
}

// Y, N or S, or F for a caller whose bank cannot cover the stake: he refuses, whatever he
// presses.
char Answer(terminal::Terminal& t, const ChallengeRecord& record, const players::PlayerRecord& caller) {
  for (;;) {
    uint8_t key = t.GetKey();
    if (record.stake > caller.bank) {
      t.WriteAt(32, 10, "NON SUFFICIENT FUNDS");
      screens::PressEnter(t, 55, 10);
      t.WriteAt(55, 10, std::string(23, ' '));
      return 'F';
    }
    char answer = AsciiUpper(static_cast<char>(key));
    if (answer == 'Y' || answer == 'N' || answer == 'S') return answer;
  }
}

// The answered record and the banks, in one step. When it cannot be made the players of the
// call are put back as they were before the answer: the files go on agreeing, the challenge
// waits again, and no later save can pay out what the record no longer holds.
Status SettleOnDisk(ChallengeContext& context, ChallengeFile& file, const ChallengeRecord& record,
                    const ChallengeRecord& asRead, const players::PlayerTable& playersBefore,
                    std::vector<StepWrite> alsoWrites = {}) {
  Status saved = [&] {
    Result<players::FilesLock::Hold> hold = context.call.HoldFiles();
    if (!hold.ok()) {
      LogLockNotObtained(context, hold.status());
      return hold.status();
    }
    Result<bool> found =
        file.FindLastAgain([&asRead](const ChallengeRecord& onFile) { return StillWaiting(onFile, asRead); });
    if (!found.ok()) {
      context.call.Log("could not save the challenge step: " + found.status().Text() + "; nothing of it was written");
      return found.status();
    }
    if (!*found) {
      // Only its challengee answers a challenge, so this is a file edited meanwhile; what the
      // file says stands, and nothing of the answer is kept.
      context.call.Log("the challenge answered is no longer waiting in the challenge file; the answer is not kept");
      return Status::Failure(StatusCode::NotFound, 0, file.path(), "find the challenge");
    }
    return MakeChallengeStep(context, file, file.LastReadNumber(), record, WithPlayers::Yes, std::move(alsoWrites));
  }();
  if (!saved.ok()) context.players = playersBefore;
  return saved;
}

std::string OfTheChallenge(const ChallengeContext& context, const ChallengeRecord& record) {
  return "the challenge of " + LoggedName(context.players, record.challenger) + " for " + TwoDecimalText(record.stake);
}

// "won (12 points to 5)", "lost", "a tie".
std::string Result(const ChallengeRecord& record) {
  const std::string score =
      " (" + std::to_string(record.challengeePoints) + " points to " + std::to_string(record.challengerPoints) + ")";
  switch (ChallengeStatus::Decode(record.status).Outcome().value_or(ChallengeOutcome::Tie)) {
    case ChallengeOutcome::ChallengeeWon: return "won" + score;
    case ChallengeOutcome::ChallengeeLost: return "lost" + score;
    default: return "a tie" + score;
  }
}

// Once the five hands have been played and the stake has moved, the record must say so, or
// the challenge could be answered and paid again in a later call; before that nothing has
// changed. The record is saved before the outcome is shown, so that the caller never sees a
// result that does not stand, and a call that ends at the outcome changes nothing.
void PlayAccepted(ChallengeContext& context, ChallengeFile& file, ChallengeRecord& record,
                  const std::string& challengerName) {
  const ChallengeRecord asRead = record;
  const players::PlayerTable playersBefore = context.players;
  std::optional<ContestNote> note;
  ContestProgress progress;
  if (context.settleCutShort) note.emplace(context, PlayKind::ChallengeeContest, asRead).Follow(progress);
  const auto clearing = [&note] { return note ? note->Clearing() : std::vector<StepWrite>{}; };
  try {
    record.challengeePoints = PlayChallengeHands(context, ChallengeRole::Challengee, &progress);
  } catch (const terminal::EndCallRequest& end) {
    // The call is ending: a step that cannot be made is logged, and there is nobody to tell.
    // A contest cut short counts its hands not played as nothing, when the sysop says so; one
    // that cannot be saved now is left in the note for the caller's next call.
    if (context.settleCutShort) {
      record.challengeePoints = progress.points;
      SettleChallenge(context.players, context.players.Current(), record);
      if (SettleOnDisk(context, file, record, asRead, playersBefore, clearing()).ok()) {
        context.call.Log("accepted " + OfTheChallenge(context, record) + ": " + Result(record) + " after " +
                    terminal::EndReasonText(end.reason) + " (" + std::to_string(progress.hands) +
                    " of 5 hands played)");
      }
    }
    throw;
  }
  SettleChallenge(context.players, context.players.Current(), record);
  if (SettleOnDisk(context, file, record, asRead, playersBefore, clearing()).ok()) {
    context.call.Log("accepted " + OfTheChallenge(context, record) + ": " + Result(record));
    ShowChallengeeOutcome(context, record, challengerName);
    return;
  }
  if (note) note->Clear();
  context.call.RefreshStatusPanel();
  TellStepNotSaved(context.terminal);
}

// An answer that moves no cards: a refusal, or a challenge skipped for now.
void SaveAnswer(ChallengeContext& context, ChallengeFile& file, const ChallengeRecord& record,
                const ChallengeRecord& asRead, const players::PlayerTable& playersBefore, std::string_view what,
                std::string_view why = {}) {
  if (SettleOnDisk(context, file, record, asRead, playersBefore).ok()) {
    context.call.Log(std::string(what) + " " + OfTheChallenge(context, record) + (why.empty() ? "" : ": ") +
                std::string(why));
    return;
  }
  context.call.RefreshStatusPanel();
  TellStepNotSaved(context.terminal);
}

}  // namespace

void AnswerChallenges(ChallengeContext& context) {
  terminal::Terminal& t = context.terminal;
  players::PlayerTable& table = context.players;
  ChallengeFile file = OpenChallengeFileOrStop(context);
  screens::ClearMenuPanel(t);

  const int16_t caller = table.Current().number;
  ChallengeRecord record;
  while (file.ReadNext(record)) {
    if (!IsWaitingFor(record, caller)) continue;
    std::string name = ChallengeName(table, record.challenger);
    ShowChallenge(t, record, name);
    const char answer = Answer(t, record, table.Current());
    switch (answer) {
      case 'Y':
        PlayAccepted(context, file, record, name);
        break;
      case 'N':
      case 'F': {
        const ChallengeRecord asRead = record;
        const players::PlayerTable before = table;
        record.status = ChallengeStatus(ChallengeOutcome::Refused, ChallengeStage::New).Encode();
        CreditPlayer(table, record.challenger, record.stake, Real48());
        SaveAnswer(context, file, record, asRead, before, "refused",
                   answer == 'F' ? "not enough money in the bank" : "");
        break;
      }
      default: {
        // Skipped, it waits as it did when it was issued.
        const ChallengeRecord asRead = record;
        const players::PlayerTable before = table;
        record.status = OutcomeWaiting;
        SaveAnswer(context, file, record, asRead, before, "skipped");
        break;
      }
    }
  }

  t.WriteAt(40, 10, "\x1b[35m NO MORE CHALLENGES FOUND");
  screens::PressEnterAtPrompt(t);
  screens::RestoreShading(t, "\x1b[0;32m", "\x1b[1m");
  context.call.RefreshStatusPanel();
  context.call.RedrawMenuTitle();
}

}  // namespace kestrine::challenge
