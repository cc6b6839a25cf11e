#include "door/core/end_call.h"

#include "door/challenge/challenge_file.h"
#include "door/terminal/exits.h"

namespace kestrine::core {

std::optional<int32_t> MinutesToStore(const CallState& state) {
  const terminal::CallClock& clock = state.terminal.callClock;
  if (clock.timeUsedUp) return 0;
  // Before the allowance runs the watchdog counts towards a deadline of zero, which says
  // nothing about the caller's time: keep what the record holds.
  if (!state.allowanceSet) return std::nullopt;
  return clock.remainingMinutes;
}

void EndCall(CallState& state) {
  terminal::Terminal& t = state.terminal;
  t.WriteText("\x1b[2J");
  t.WriteAt(20, 14, "\x1b[34m Thanks for playing The Kestrine Poker\r");
  t.WriteAt(20, 16, "\x1b[32m Please hold while I save your record....\r");
  if (state.saveOnExit) {
    players::SavePlayers(state.dataDir, state.players, MinutesToStore(state));
    if (challenge::RewriteChallengeFile(state.dataDir) == challenge::RewriteResult::NotOpened) {
      t.port().ClosePort(false);
      terminal::ExitProgram(0);
    }
  }
  t.WriteAt(10, 20, "\x1b[36m Thank-You.....\x1b[37m Now Returning you to \x1b[32m" + state.config.bbsName + " ");
  t.port().DrainOutput(20);
  t.port().ClosePort(false);
  terminal::ExitProgram(0);
}

}  // namespace kestrine::core
