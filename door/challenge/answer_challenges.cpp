#include "door/challenge/answer_challenges.h"

#include <string>

#include "common/ascii.h"
#include "common/blanks.h"
#include "door/challenge/challenge_file.h"
#include "door/challenge/challenge_hands.h"
#include "door/challenge/challenge_names.h"
#include "door/challenge/challenge_panel.h"
#include "door/poker/money_text.h"
#include "door/terminal/exits.h"

namespace kestrine::challenge {

namespace {

void ShowChallenge(terminal::Terminal& t, const ChallengeRecord& record, std::string_view name) {
  std::string money = WithoutBlanks(poker::MoneyText(record.stake, 20));
  t.ClearMenuPanel();
  WriteAt(t, 41, 3, "\x1b[37m You have been challenged by:");
  WriteAt(t, 50, 4, "\x1b[34m " + std::string(name));
  WriteAt(t, 45, 5, "\x1b[37m   For the Amount of");
  WriteAt(t, 50, 6, "\x1b[34m$ " + money);
  WriteAt(t, 33, 9, "\x1b[36m DO YOU WISH TO ACCEPT THIS CHALLENGE?");
  WriteAt(t, 38, 10, "\x1b[32m Y)es N)o S)kip it for now  ->");
}

// Y, N or S. A caller whose bank cannot cover the stake refuses, whatever he presses.
char Answer(terminal::Terminal& t, const ChallengeRecord& record, const players::PlayerRecord& caller) {
  for (;;) {
    uint8_t key = t.GetKey();
    if (record.stake > caller.bank) {
      WriteAt(t, 32, 10, "NON SUFFICIENT FUNDS");
      key = 'N';
      t.PressEnter(55, 10);
      WriteAt(t, 55, 10, std::string(23, ' '));
    }
    char answer = AsciiUpper(static_cast<char>(key));
    if (answer == 'Y' || answer == 'N' || answer == 'S') return answer;
  }
}

// The record first, then the banks: a crash in between can lose a payment but never leave a
// challenge open that has been paid.
void SettleOnDisk(ChallengeContext& context, ChallengeFile& file, const ChallengeRecord& record) {
  file.RewriteLast(record);
  context.savePlayers();
}

void PlayAccepted(ChallengeContext& context, ChallengeFile& file, ChallengeRecord& record,
                  const std::string& challengerName) {
  const uint8_t waiting = record.status;
  try {
    record.challengeePoints =
        PlayChallengeHands(context, ChallengeRole::Challengee, &record, challengerName);
  } catch (const terminal::EndCallRequest&) {
    // Once the stake has moved, the record must say so, or the challenge could be answered
    // and paid again in a later call. Before that nothing has changed.
    if (record.status != waiting) SettleOnDisk(context, file, record);
    throw;
  }
  SettleOnDisk(context, file, record);
  context.refreshStatusPanel();
}

}  // namespace

void AnswerChallenges(ChallengeContext& context) {
  terminal::Terminal& t = context.terminal;
  players::PlayerTable& table = context.players;
  ChallengeFile file = OpenChallengeFileOrStop(context);
  t.ClearMenuPanel();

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
      case 'N':
        record.status = OutcomeRefused;
        CreditPlayer(table, record.challenger, record.stake, Real48());
        SettleOnDisk(context, file, record);
        break;
      default:
        record.status = OutcomeWaiting;
        SettleOnDisk(context, file, record);
        break;
    }
  }

  WriteAt(t, 40, 10, "\x1b[35m NO MORE CHALLENGES FOUND");
  t.PressEnter(27, 12);
  RestoreRow12(t, "\x1b[0;32m", "\x1b[1m");
  file.Close();
  context.refreshStatusPanel();
  context.redrawMenuTitle();
}

}  // namespace kestrine::challenge
