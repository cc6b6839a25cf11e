/*
 * Shows the caller the other players in three ways: a paged list, one player's statistics and a
 * search by text. The list and the search read the shared table in its present order, while the
 * statistics rank a copy of it. Each screen loops on prompts until the caller quits or the output
 * ends, and redraws the menu title on its way out.
 */
#include "door/challenge/player_lookup.h"

#include <algorithm>
#include <string>

#include "common/ascii.h"
#include "door/challenge/challenge_panel.h"
#include "door/players/ranking.h"
#include "door/players/player_stats.h"
#include "door/screens/menu.h"
#include "door/screens/prompts.h"
#include "door/screens/stats_screens.h"

namespace kestrine::challenge {

namespace {

constexpr players::RankingLineStyle kListLine{"\x1b[36m  #", "\x1b[35m ", true};
constexpr int kPanelColumn = 32;
constexpr std::size_t kShownNameWidth = players::kPlayerNameLength;

// Inserts text before the 0-based position, or at the end when the position lies beyond
// it, and keeps the first 36 characters.
void InsertAndCut(std::string& name, std::size_t position, std::string_view text) {
  // The lower of the two positions is used because std::string::insert throws when the position
  // lies beyond the end.
  name.insert(std::min(position, name.size()), text);
  if (name.size() > kShownNameWidth) name.resize(kShownNameWidth);
}

}  // namespace

// With 20 players the pages are 1-9, 10-18 and 19-21, place 21 being the end-of-list line. With 9
// players the first page ends at 9 and is not final, and the next begins at 10 and ends at 10.
// With 8, everything fits on one page.
ListPage PlayerListPage(int start, int count) {
  const int full = start + kListPageSize - 1;
  if (full > count) return {count + 1, true};
  // Nine players and the end-of-list line would reach the panel's bottom edge.
  if (full == count) return {count, false};
  return {full, false};
}

void ListPlayers(ChallengeContext& context) {
  terminal::Terminal& t = context.terminal;
  const players::PlayerTable& table = context.players;
  int start = 1;
  for (;;) {
    t.WriteText("\x1b[1;31m");
    t.MoveCursor(kPanelColumn, 2);
    ListPage page = PlayerListPage(start, table.count());
    int row = 2;
    // On the final page the last pass asks the table for place count + 1, so At must accept one
    // place past the players.
    for (int place = start; place <= page.last; ++place, ++row) {
      t.WriteText(players::RankingLine(place, table.At(place), kListLine));
      t.MoveCursor(kPanelColumn, row + 1);
    }
    if (page.final) {
      // A short final page must wipe what a full page left below it: two lines fill rows 2 and 3,
      // and rows 4 to 10 are blanked. Other pages have nine lines and cover all the rows
      // themselves.
      for (; row <= 10; ++row) t.WriteAt(kPanelColumn, row, std::string(46, ' '));
    }
    // The prompt stands first so that it also runs on the final page; the other way round, ||
    // would skip it and the page would vanish unread.
    bool ended = screens::PressEnterOrQuitAtPrompt(t) || page.final;
    if (ended) context.call.RedrawMenuTitle();
    screens::RestoreShading(t, "\x1b[0;32;40m");
    if (ended) return;
    start += kListPageSize;
  }
}

void ViewPlayerStats(ChallengeContext& context) {
  terminal::Terminal& t = context.terminal;
  players::PlayerTable& table = context.players;
  screens::ClearMenuPanel(t);
  int found = 0;
  while (found == 0) {
    std::string entry = AskForName(t, "\x1b[35m Enter Person's Name to View Stats (0->Quit)");
    if (!entry.empty() && entry[0] == '0') {
      context.call.RedrawMenuTitle();
      return;
    }
    found = FindTypedName(table, entry);
  }
  // The places are those of the table ranked by bank, as the caller's own are.
  players::PlayerTable ranked = table;
  players::RankPlayers(ranked, table.Current().name.Text(), players::RankKey::ByBank);
  // The index found belongs to the unsorted table; after ranking, the same index may be another
  // player, so he is found again by name.
  const std::string shownName = table.At(found).name.Text();
  int shown = found;
  for (int index = 1; index <= ranked.count(); ++index) {
    if (players::HasName(ranked.At(index), shownName)) shown = index;
  }
  screens::ShowYourStats(t, players::StatsOf(ranked, shown, context.startingMoney, context.averageMinHands));

  screens::PressEnterAtPrompt(t);
  screens::RestoreShading(t, "\x1b[0;32;40m");
  context.call.RedrawMenuTitle();
}

std::string HighlightMatch(const std::string& upperName, std::size_t position, std::size_t length) {
  std::string shown = upperName;
  InsertAndCut(shown, position, "\x1b[35m");
  // The 5 is the length of the colour code just inserted. For SMITH in JOHN SMITH, position 5 and
  // length 5, the second code goes in at 15, right after the H.
  InsertAndCut(shown, position + length + 5, "\x1b[33m");
  return shown;
}

void SearchPlayers(ChallengeContext& context) {
  terminal::Terminal& t = context.terminal;
  const players::PlayerTable& table = context.players;
  screens::ClearMenuPanel(t);
  std::string text = AskForName(t, "\x1b[35m Please Enter TEXT to Search for (0->Quit)");
  if (!text.empty() && text[0] == '0') {
    context.call.RedrawMenuTitle();
    return;
  }
  text = AsciiUpper(text);

  int row = 3;
  for (int index = 1; index <= table.count(); ++index) {
    std::string name = AsciiUpper(table.At(index).name.Text());
    // Both sides are in upper case, so letter case does not matter. An empty text is found at
    // position 0 of any name and so lists all the players.
    std::size_t position = name.find(text);
    if (position == std::string::npos) continue;
    t.WriteAt(45, row + 2, "\x1b[33m" + HighlightMatch(players::ScreenSafeName(name), position, text.size()));
    // Rows 3 to 8 print on screen rows 5 to 10. The sixth match shares row 10 with the
    // end-of-search line, so the pause lets it be read first.
    if (row == 8) {
      if (screens::PressEnterOrQuitAtPrompt(t)) {
        context.call.RedrawMenuTitle();
        return;
      }
      screens::RestoreShading(t, "\x1b[0;32;40m", "\x1b[1m");
      row = 3;
    } else {
      ++row;
    }
  }
  t.WriteAt(45, 10, "\x1b[35m END OF SEARCH");
  screens::PressEnterAtPrompt(t);
  context.call.RedrawMenuTitle();
  screens::RestoreShading(t, "\x1b[0;32;40m");
}

}  // namespace kestrine::challenge
