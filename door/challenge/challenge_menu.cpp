#include "door/challenge/challenge_menu.h"

#include "door/challenge/answer_challenges.h"
#include "door/challenge/challenge_help.h"
#include "door/challenge/challenge_results.h"
#include "door/challenge/issue_challenge.h"
#include "door/challenge/player_lookup.h"

namespace kestrine::challenge {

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
