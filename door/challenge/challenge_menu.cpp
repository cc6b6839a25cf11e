#include "door/challenge/challenge_menu.h"

#include "door/challenge/answer_challenges.h"
#include "door/challenge/challenge_help.h"
#include "door/challenge/challenge_results.h"
#include "door/challenge/issue_challenge.h"
#include "door/challenge/player_lookup.h"
#include "door/core/call_state.h"
#include "door/core/fatal_error.h"
#include "door/core/save_progress.h"
#include "door/poker/deck.h"
#include "door/screens/main_menu.h"
#include "door/screens/menu.h"

namespace kestrine::challenge {

ChallengeContext MakeChallengeContext(core::CallState& state) {
  return ChallengeContext{
      state.terminal,
      state.players,
      state.poker,
      state.dataDir,
      state.config.startingMoney,
      [&state] { screens::RefreshStatusPanel(state); },
      [&state] { screens::DrawMenuPanel(state.terminal, state.menu, screens::kChallengeMenuTitle); },
      [&state](poker::Deck& deck) { poker::ShuffleDeck(deck, state.terminal.clock()); },
      [&state](const FileError& error) { core::ShowFatalError(state, core::kMissingChallengeFile, error); },
      [&state] { return !core::SavePlayerFile(state); },
  };
}

void RunChallengeItem(ChallengeContext& context, int item) {
  switch (item) {
    case 1: ListPlayers(context); break;
    case 2: ShowChallengeResults(context); break;
    case 3: ViewPlayerStats(context); break;
    case 4: SearchPlayers(context); break;
    case 5: IssueChallenge(context); break;
    case 6: AnswerChallenges(context); break;
    case 7: ShowChallengeHelp(context); break;
    case 8: ShowChallengeInformation(context); break;
    default: break;
  }
}

}  // namespace kestrine::challenge
