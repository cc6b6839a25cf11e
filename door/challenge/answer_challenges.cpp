#include "door/challenge/answer_challenges.h"

#include <string>

#include "common/ascii.h"
#include "common/blanks.h"
#include "door/challenge/challenge_file.h"
#include "door/challenge/challenge_hands.h"
#include "door/challenge/challenge_names.h"
#include "door/challenge/challenge_panel.h"
#include "door/challenge/challenge_status.h"
#include "door/challenge/step_journal.h"
#include "door/screens/menu.h"
#include "door/screens/prompts.h"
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

// Y, N or S. A caller whose bank cannot cover the stake refuses, whatever he presses.
char Answer(terminal::Terminal& t, const ChallengeRecord& record, const players::PlayerRecord& caller) {
  for (;;) {
    uint8_t key = t.GetKey();
    if (record.stake > caller.bank) {
      t.WriteAt(32, 10, "NON SUFFICIENT FUNDS");
      key = 'N';
      screens::PressEnter(t, 55, 10);
      t.WriteAt(55, 10, std::string(23, ' '));
    }
    char answer = AsciiUpper(static_cast<char>(key));
    if (answer == 'Y' || answer == 'N' || answer == 'S') return answer;
  }
}

// The record, then the banks, in one step that a crash cannot split. When the banks cannot be
// saved (a full disk), the record is written back as it was read and the players of the call
// put back as they were before the answer: the files go on agreeing, the challenge waits
// again, and no later save can pay out what the record no longer holds.
// The same challenge, still waiting for its challengee: no other node has answered it.
bool StillWaiting(const ChallengeRecord& onFile, const ChallengeRecord& asRead) {
  return onFile.challengee == asRead.challengee && onFile.challenger == asRead.challenger &&
         onFile.stake == asRead.stake && onFile.challengerPoints == asRead.challengerPoints &&
         IsWaitingFor(onFile, asRead.challengee);
}

void SettleOnDisk(ChallengeContext& context, ChallengeFile& file, const ChallengeRecord& record,
                  const ChallengeRecord& asRead, const players::PlayerTable& playersBefore) {
  const players::FilesLock::Hold hold = context.holdFiles();
  if (!file.FindLastAgain([&asRead](const ChallengeRecord& onFile) { return StillWaiting(onFile, asRead); })) {
    // Only its challengee answers a challenge, so this is a file edited meanwhile; what the
    // file says stands, and nothing of the answer is kept.
    context.players = playersBefore;
    context.log("the challenge answered is no longer waiting in the challenge file; the answer is not kept");
    return;
  }
  const StepJournal journal(context, file, file.LastReadNumber(), record);
  file.RewriteLast(record);
  if (context.savePlayers()) return;
  // Over the bytes that are there: no room on the disk is needed for it.
  file.RewriteLast(asRead);
  context.players = playersBefore;
  context.log("the answer to a challenge could not be saved; the challenge waits again");
}

// Once the stake has moved, the record must say so, or the challenge could be answered and
// paid again in a later call; before that nothing has changed. The settlement reaches the
// disk however the contest ends, an end of the call unwinding through it included.
class SettlementOnDisk {
 public:
  SettlementOnDisk(ChallengeContext& context, ChallengeFile& file, const ChallengeRecord& record)
      : context_(context), file_(file), record_(record), asRead_(record), playersBefore_(context.players) {}
  SettlementOnDisk(const SettlementOnDisk&) = delete;
  SettlementOnDisk& operator=(const SettlementOnDisk&) = delete;
  ~SettlementOnDisk() {
    if (!ChallengeStatus::Decode(record_.status).WaitsForChallengee()) {
      SettleOnDisk(context_, file_, record_, asRead_, playersBefore_);
    }
  }

 private:
  ChallengeContext& context_;
  ChallengeFile& file_;
  const ChallengeRecord& record_;
  const ChallengeRecord asRead_;
  const players::PlayerTable playersBefore_;
};

void PlayAccepted(ChallengeContext& context, ChallengeFile& file, ChallengeRecord& record,
                  const std::string& challengerName) {
  {
    SettlementOnDisk settlement(context, file, record);
    record.challengeePoints =
        PlayChallengeHands(context, ChallengeRole::Challengee, &record, challengerName);
  }
  context.refreshStatusPanel();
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
    switch (Answer(t, record, table.Current())) {
      case 'Y':
        PlayAccepted(context, file, record, name);
        break;
      case 'N': {
        const ChallengeRecord asRead = record;
        const players::PlayerTable before = table;
        record.status = ChallengeStatus(ChallengeOutcome::Refused, ChallengeStage::New).Encode();
        CreditPlayer(table, record.challenger, record.stake, Real48());
        SettleOnDisk(context, file, record, asRead, before);
        break;
      }
      default: {
        // Skipped, it waits as it did when it was issued.
        const ChallengeRecord asRead = record;
        record.status = OutcomeWaiting;
        SettleOnDisk(context, file, record, asRead, table);
        break;
      }
    }
  }

  t.WriteAt(40, 10, "\x1b[35m NO MORE CHALLENGES FOUND");
  screens::PressEnterAtPrompt(t);
  screens::RestoreShading(t, "\x1b[0;32m", "\x1b[1m");
  file.Close();
  context.refreshStatusPanel();
  context.redrawMenuTitle();
}

}  // namespace kestrine::challenge
