/*
 * Sends one chosen item of the challenge menu to the screen that carries it out. The four items
 * that show or pick players first have the player table read again; the others go straight to
 * their screen.
 */
#include "door/challenge/challenge_menu.h"

#include "door/challenge/answer_challenges.h"
#include "door/challenge/challenge_help.h"
#include "door/challenge/challenge_results.h"
#include "door/challenge/issue_challenge.h"
#include "door/challenge/player_lookup.h"

namespace kestrine::challenge {

void RunChallengeItem(ChallengeContext& context, screens::ChallengeItem item) {
  using screens::ChallengeItem;
  // The lists show the players as the other nodes left them.
  if (item == ChallengeItem::ListUsers || item == ChallengeItem::UserStats || item == ChallengeItem::SearchName ||
      item == ChallengeItem::ChallengeUser) {
    // Done before the switch, so that the screen it picks already works from the fresh table.
    context.call.ReadPlayersAgain();
  }
  switch (item) {
    case screens::ChallengeItem::ListUsers: ListPlayers(context); break;
    case screens::ChallengeItem::Results: ShowChallengeResults(context); break;
    case screens::ChallengeItem::UserStats: ViewPlayerStats(context); break;
    case screens::ChallengeItem::SearchName: SearchPlayers(context); break;
    case screens::ChallengeItem::ChallengeUser: IssueChallenge(context); break;
    case screens::ChallengeItem::AcceptChallenges: AnswerChallenges(context); break;
    case screens::ChallengeItem::Help: ShowChallengeHelp(context); break;
    case screens::ChallengeItem::Information: ShowChallengeInformation(context); break;
    // An item with no case here, such as Quit, draws nothing and returns at once.
    default: break;
  }
}

}  // namespace kestrine::challenge
