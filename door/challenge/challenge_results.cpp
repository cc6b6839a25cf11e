/*
 * Walks the challenge file in order and shows the caller each challenge he is a side of, in one
 * box that is drawn once and overwritten record by record. The status byte, as it was read,
 * decides which points are hidden, which outcome line appears and whether a new mark is due. A
 * mark is written under the files' lock, and only while the record on file still equals the one
 * shown. After each record the caller may stop the list.
 */
#include "door/challenge/challenge_results.h"

#include <array>
#include <optional>
#include <string>

#include "common/money_text.h"
#include "door/challenge/challenge_file.h"
#include "door/challenge/challenge_names.h"
#include "door/challenge/challenge_panel.h"
#include "door/challenge/challenge_status.h"
#include "door/challenge/open_challenge_file.h"
#include "door/challenge/step_journal.h"
#include "door/screens/prompts.h"

namespace kestrine::challenge {

namespace {

// Rows 2 to 10 of the box at column 32.
constexpr std::array<std::string_view, 9> kResultsBox = {
    "  \x1b[0;1;35;43m\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCDResults:"
    "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB\x1b[40m",
    "  \x1b[43m\xBA   \x1b[32mChallenger ->                         \x1b[35m\xBA\x1b[40m",
    "  \x1b[43m\xBA   \x1b[32mChallengee ->                         \x1b[35m\xBA\x1b[40m",
    "  \x1b[43m\xBA   \x1b[32mAmount     ->\x1b[1;43;37m$                        \x1b[1;35m\xBA\x1b[40m",
    "  \x1b[43m\xCC\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
    "\xCD\xCB\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xB9\x1b[40m",
    "  \x1b[43m\xBA  \x1b[32m--  YOU -- Rec'd  \x1b[35m\xBA  \x1b[32m-Opponent- Rec'd  \x1b[35m\xBA\x1b[40m",
    "  \x1b[43m\xBA        \x1b[1;37;43mPoints      \x1b[1;35m\xBA        \x1b[1;37;43mPoints      "
    "\x1b[1;35m\xBA\x1b[40m",
    "  \x1b[43m\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
    "\xCD\xCA\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC\x1b[40m",
    "  \x1b[43m\x1b[0;30mj\x1b[1;35mSTATUS:                                 \x1b[0m",
};

// The left half of the box belongs to the viewer and the right half to his opponent, so the same
// points change columns with the side the caller is on.
constexpr int kOwnPointsColumn = 40;
constexpr int kOpponentPointsColumn = 61;
constexpr int kPointsRow = 8;

// What a challenge came to, as the log says it.
std::string_view OutcomeWords(std::optional<ChallengeOutcome> outcome) {
  // Won and lost are told by player here, since the log has no viewer. A byte without an outcome
  // is logged as waiting, whereas OutcomeText shows blanks for it.
  switch (outcome.value_or(ChallengeOutcome::Waiting)) {
    case ChallengeOutcome::Waiting: return "waiting";
    case ChallengeOutcome::Refused: return "refused";
    case ChallengeOutcome::ChallengeeWon: return "the challenged player won";
    case ChallengeOutcome::ChallengeeLost: return "the challenger won";
    case ChallengeOutcome::Tie: return "a tie";
  }
  return "";
}

void DrawResultsBox(terminal::Terminal& t) {
  for (std::size_t i = 0; i < kResultsBox.size(); ++i) {
    // Index 0 lands on row 2, so the Amount line, index 3, is row 5, where ShowRecord writes the
    // stake. Moving a line of the box means moving the positions there as well.
    t.WriteAt(32, static_cast<int>(i) + 2, kResultsBox[i]);
  }
}

// The record as it was shown, with its new status: written only when no other node changed
// it meanwhile (the challengee's answer is never overwritten with an older view). Unmarked,
// the result shows as new again next time: nothing else depends on the mark, but a mark that
// could not be written is told.
void MarkSeen(ChallengeContext& context, ChallengeFile& file, ChallengeRecord& record, uint8_t status) {
  // The lambda bounds the hold on the files: it is given back before the notice below waits for
  // Enter, so other nodes are not kept waiting by this caller's keyboard.
  const Status saved = [&] {
    Result<players::FilesLock::Hold> hold = context.call.HoldFiles();
    if (!hold.ok()) {
      LogLockNotObtained(context, hold.status());
      return hold.status();
    }
    // All 13 bytes are compared, status included, so another node's mark alone is enough to make
    // this view out of date.
    const ChallengeRecordBytes shown = EncodeChallengeRecord(record);
    Result<bool> found =
        file.FindLastAgain([&shown](const ChallengeRecord& onFile) { return EncodeChallengeRecord(onFile) == shown; });
    if (!found.ok()) {
      context.call.Log("could not save the challenge step: " + found.status().Text() + "; nothing of it was written");
      return found.status();
    }
    // A record that has changed or gone is no failure: nothing is written, no notice appears, and
    // the list goes on with the view it has.
    if (!*found) return Status();
    ChallengeRecord marked = record;
    marked.status = status;
    // Only the status changes and no money moves, so the players are left out of the step.
    Status made = MakeChallengeStep(context, file, file.LastReadNumber(), marked, WithPlayers::No);
    if (!made.ok()) return made;
    record = marked;
    context.call.Log("saw the result of the challenge of " + LoggedName(context.players, record.challenger) + " to " +
                LoggedName(context.players, record.challengee) + " for " + TwoDecimalText(record.stake) + ": " +
                std::string(OutcomeWords(ChallengeStatus::Decode(record.status).Outcome())));
    return made;
  }();
  if (saved.ok()) return;
  TellStepNotSaved(context.terminal);
  // The notice left the panel clear; the points and the outcome still to be written need their box
  // back.
  DrawResultsBox(context.terminal);
}

// One record's view; false when the caller chose to stop the list.
bool ShowRecord(ChallengeContext& context, ChallengeFile& file, ChallengeRecord record, int16_t caller) {
  terminal::Terminal& t = context.terminal;
  const players::PlayerTable& table = context.players;
  // The name comes 20 characters wide, and its zero bytes turned to blanks wipe what a longer name
  // before it left behind.
  t.WriteAt(52, 3, "\x1b[1;37;43m" + ZerosAsBlanks(ChallengeName(table, record.challenger)));
  t.WriteAt(52, 4, ZerosAsBlanks(ChallengeName(table, record.challengee)));
  t.WriteAt(53, 5, MoneyText(record.stake, 14));
  // Wipes the NEW that the record shown before may have left here.
  t.WriteAt(71, 5, "    ");

  // Both sides' looks start from the byte as it was read, even for a caller on both sides.
  const ChallengeStatus status = ChallengeStatus::Decode(record.status);
  const bool asChallengee = record.challengee == caller;
  const bool asChallenger = record.challenger == caller;

  if (asChallengee) {
    if (std::optional<ChallengeStatus> seen = status.AfterChallengeeLooks()) {
      MarkSeen(context, file, record, seen->Encode());
    }
    // The cursor is placed only after MarkSeen, which may have moved it by showing its notice.
    t.MoveCursor(kOwnPointsColumn, kPointsRow);
  } else {
    t.MoveCursor(kOpponentPointsColumn, kPointsRow);
  }
  // The blank covers a digit left by the record before: 7 written over 12 would otherwise read 72.
  t.WriteText(std::to_string(record.challengeePoints) + " ");

  // The challengee's view holds unless the caller is the challenger, whose view replaces it below.
  // With status 17 the challengee reads that he won and the challenger that his opponent did; a
  // caller on both sides gets the challenger's line.
  std::optional<ChallengeOutcome> shown = status.AsChallengeeSees();
  if (asChallenger) {
    // One view never writes two marks, as the challenger's look leaves bytes below 10 alone. A
    // caller on both sides turns 7 into 17 now, and 17 into 27 the next time he goes through the
    // list.
    if (std::optional<ChallengeStatus> seen = status.AfterChallengerLooks()) {
      MarkSeen(context, file, record, seen->Encode());
    }
    shown = status.AsChallengerSees();
    // The challengee's points stay hidden while the challenge waits.
    if (status.Outcome() == ChallengeOutcome::Waiting) {
      // Written over the points put there a moment ago, as the challenger is not the one to see
      // them yet.
      t.WriteAt(kOpponentPointsColumn, kPointsRow, "XX");
    }
    t.MoveCursor(kOwnPointsColumn, kPointsRow);
  } else {
    t.MoveCursor(kOpponentPointsColumn, kPointsRow);
  }

  if (!asChallenger && shown == ChallengeOutcome::Waiting) {
    // Nor does the challengee see the score to beat before he has played.
    t.WriteText("XX ");
    t.WriteAt(71, 5, "\x1b[5;35m NEW\x1b[0;1;30;43m");
  } else {
    t.WriteText(std::to_string(record.challengerPoints) + " ");
  }
  t.WriteAt(44, 10, "\x1b[1;32;40m" + std::string(OutcomeText(shown)));

  bool quit = screens::PressEnterOrQuitAtPrompt(t);
  screens::RestoreShading(t, "\x1b[1;42m\x1b[0;32;40m");
  return !quit;
}

}  // namespace

// The lines speak to the viewer, so a challenger's outcome has to come through AsChallengerSees,
// which swaps won and lost. Their trailing blanks wipe the line of the record before.
std::string_view OutcomeText(std::optional<ChallengeOutcome> outcome) {
  constexpr std::string_view kBlanks = "                                  ";
  if (!outcome) return kBlanks;
  switch (*outcome) {
    case ChallengeOutcome::Waiting: return "Waiting - Hasn't Been Challenged ";
    case ChallengeOutcome::Refused: return "Too Bad...Challengee HAS REFUSED  ";
    case ChallengeOutcome::ChallengeeWon: return "$$$  YOU WON THE BATTLE  $$$     ";
    case ChallengeOutcome::ChallengeeLost: return "   OPPONENT WON --YOU LOST!!!     ";
    case ChallengeOutcome::Tie: return "oooohh IT WAS A TIE, NOBODY WINS ";
  }
  return kBlanks;
}

void ShowChallengeResults(ChallengeContext& context) {
  terminal::Terminal& t = context.terminal;
  ChallengeFile file = OpenChallengeFileOrStop(context);
  DrawResultsBox(t);

  const int16_t caller = context.players.Current().number;
  ChallengeRecord record;
  // Each record is marked as it is shown, before the next is read, so stopping early leaves the
  // rest unmarked.
  while (file.ReadNext(record)) {
    if (record.challenger != caller && record.challengee != caller) continue;
    if (!ShowRecord(context, file, record, caller)) {
      context.call.RedrawMenuTitle();
      return;
    }
  }

  // Takes the place of the last outcome line, and is all that a caller without challenges gets to
  // see.
  t.WriteAt(44, 10, "\x1b[37m     NO MORE CHALLENGES FOUND   ");
  screens::PressEnterAtPrompt(t);
  screens::RestoreShading(t, "\x1b[1;42m\x1b[0;32;40m");
  context.call.RedrawMenuTitle();
}

}  // namespace kestrine::challenge
