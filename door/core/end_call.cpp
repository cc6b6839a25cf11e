#include "door/core/end_call.h"

#include "common/money_text.h"
#include "common/path_text.h"
#include "door/challenge/challenge_file.h"
#include "door/challenge/plays_in_progress.h"
#include "door/core/save_progress.h"
#include "door/terminal/exits.h"


namespace kestrine::core {

void EndCall(CallState& state, terminal::EndReason reason) {
  if (state.saveOnExit) state.log.Write("bank at the end of the call: " + TwoDecimalText(state.Caller().bank));
  state.log.Write("call ended: " + terminal::EndReasonText(reason));
  terminal::Terminal& t = state.terminal;
  // A held line gets the farewell only if there is room for it: the save must not wait on a
  // caller who takes nothing.
  t.SetWaitsForAHeldLine(false);
  t.WriteText("\x1b[2J");
  t.WriteAt(20, 14, "\x1b[34m Thanks for playing The Kestrine Poker\r");
  t.WriteAt(20, 16, "\x1b[32m Please hold while I save your record....\r");
  t.Flush();
  Status failure;
  // Both files in one hold of the lock, so that no other node's save comes between them.
  std::optional<Result<players::FilesLock::Hold>> hold;
  std::optional<ReadyTemporary> ready;
  if (state.saveOnExit) {
    ready = MakeSaveReady(state);
    hold.emplace(HoldForSaving(state));
    failure = hold->status();
  }
  if (hold && hold->ok()) {
    failure = SavePlayerFile(state, ready ? &*ready : nullptr);
    if (failure.ok() && state.playSlotToClear) {
      if (Status cleared = challenge::WritePlay(state.files, state.dataDir, state.callerNumber, {}); !cleared.ok()) {
        state.log.Write("could not clear the play in progress (" + cleared.Text() + ")");
      }
    }
    std::filesystem::path backup;
    const challenge::Rewrite rewrite =
        challenge::RewriteChallengeFile(state.files, state.dataDir, t.clock().Now(), &backup);
    if (!backup.empty()) state.log.Write("damaged challenge file (not whole records) kept as " + PathText(backup));
    if (!rewrite.opened) {
      state.log.Write("could not open the challenge file: " + rewrite.status.Text());
      if (ready) DiscardReadyTemporary(state.files, *ready);
      t.port().ClosePort();
      terminal::ExitProgram(0);
    }
    if (!rewrite.status.ok()) {
      state.log.Write("could not rewrite " + rewrite.status.Text());
      if (failure.ok()) failure = rewrite.status;
    }
  }
  hold.reset();
  if (ready) DiscardReadyTemporary(state.files, *ready);
  if (!failure.ok()) {
    // A failure is told, not thanked for: the old files stand, and the sysop must know.
    t.WriteAt(10, 20, "\x1b[31m Sorry, your record could not be saved. Please tell the SysOp.");
    terminal::LocalConsole& console = t.console();
    console.SetLocalColour(terminal::Colour::LightRed, terminal::Colour::Black);
    console.PlaceLocalCursor(10, 22);
    console.LocalWrite(failure.Text().substr(0, 70));
  } else {
    t.WriteAt(10, 20, "\x1b[36m Thank-You.....\x1b[37m Now Returning you to \x1b[32m" + state.config.bbsName + " ");
  }
  // A slow line is given the time to send the farewell; a held one is not waited for.
  if (!t.port().OutputHeld()) t.port().DrainOutput(terminal::kScreenDrainSeconds);
  t.port().ClosePort();
  terminal::ExitProgram(0);
}

}  // namespace kestrine::core
