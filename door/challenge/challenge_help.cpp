/*
 * Shows the challenge menu's two pages of fixed text, help and information, through one shared
 * routine that waits for Enter and then brings the menu's title back.
 */
#include "door/challenge/challenge_help.h"

#include <string_view>
#include <utility>

#include "door/challenge/challenge_panel.h"
#include "door/screens/menu.h"
#include "door/screens/prompts.h"

namespace kestrine::challenge {

namespace {

using PageLine = std::pair<int, std::string_view>;  // row, text

// A line without a colour code keeps the colour of the line before, so row 5 stays yellow from row
// 4 and reordering rows can change their colours.
constexpr PageLine kHelpPage[] = {
    {2, "\x1b[5C\x1b[0;1m>>>> Challenge Menu Help <<<<"},
    {4, "\x1b[35mAccept Challenge -> \x1b[33mThis will allow you"},
    {5, " to play any challenges waiting for you."},
    {6, "\x1b[35mChallenge User ->  \x1b[33mThis will allow you"},
    {7, " to challenge another user of Kestrine."},
    {8, "\x1b[35mResults -> \x1b[33m This will give you a history"},
    {9, " of challenges that you were involved and"},
    {10, " gives you a detailed look at the results"},
};

// The body lines are spaced out by hand to 36 characters, filling columns 37 to 72.
constexpr PageLine kInformationPage[] = {
    {2, "\x1b[2C\x1b[0;1m>>>> Challenge Information <<<<"},
    {3, "\x1b[35mWhen you  challenge a user you  will"},
    {4, "be  challenging  him/her  to see who"},
    {5, "will  get the  most points  within 5"},
    {6, "poker  hands.    (ODDS  ARE  POINTS)"},
    {7, "The  challengee  will  not  be  able"},
    {8, "to view your  score until  he/she is"},
    {9, "completed  their  5 hands  of poker."},
    {10, "\x1b[36mWinner takes all & Losers are Losers"},
};

// N is taken from the table passed in, so pages may differ in length, as these do with 8 and 9
// lines.
template <std::size_t N>
void ShowPage(ChallengeContext& context, const PageLine (&page)[N]) {
  terminal::Terminal& t = context.terminal;
  screens::ClearMenuPanel(t);
  for (const PageLine& line : page) t.WriteAt(37, line.first, line.second);
  screens::PressEnterAtPrompt(t);
  // The page has replaced the menu's panel, so shading and title are put back before returning.
  screens::RestoreShading(t, "\x1b[1;42m\x1b[0;32;40m");
  context.call.RedrawMenuTitle();
}

}  // namespace

void ShowChallengeHelp(ChallengeContext& context) { ShowPage(context, kHelpPage); }

void ShowChallengeInformation(ChallengeContext& context) { ShowPage(context, kInformationPage); }

}  // namespace kestrine::challenge
