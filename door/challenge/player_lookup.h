#pragma once
// Helping the caller pick an opponent: the player list in ranking order, another player's
// statistics and the search through the names. None of them changes a player or a challenge.
#include "door/challenge/challenge_context.h"

namespace kestrine::challenge {

// Nine places a page in the order of the last sort, the end-of-list line closing the list.
void ListPlayers(ChallengeContext& context);
// The statistics screen of a player named in any letter case; the caller may name himself.
void ViewPlayerStats(ChallengeContext& context);
// The players whose names contain a text, the first occurrence highlighted, six a page.
void SearchPlayers(ChallengeContext& context);

// Places shown on one page of the list.
inline constexpr int kListPageSize = 9;

// The last place of the page that begins at start, and whether it is the final page. The
// final page ends with the end-of-list entry (place count + 1) but never holds more than nine
// lines: when nine players fill it, the end-of-list line gets a page of its own.
struct ListPage {
  int last = 0;
  bool final = false;
};
ListPage PlayerListPage(int start, int count);

// A name with its first match in magenta inside the yellow name, cut to the name's width.
std::string HighlightMatch(const std::string& upperName, std::size_t position, std::size_t length);

}  // namespace kestrine::challenge
