/*
 * Runs each help page against the rig and checks the text it leaves on the caller's screen. The
 * look at the screen is queued before the page is shown and runs when the page waits for a key,
 * because the menu redraw that follows changes the panel. What it saw is compared once the page
 * has returned.
 */
#include "door/challenge/challenge_help.h"

#include <gtest/gtest.h>

#include "tests/challenge/challenge_rig.h"

namespace kestrine::challenge {
namespace {

using testing::ChallengeRig;

struct PageCase {
  const char* name;
  // A plain function pointer lets one test body drive both pages.
  void (*show)(ChallengeContext&);
  int topColumn;  // the title is moved right inside its line
  const char* top;
  const char* bottom;
};

void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

class HelpPageTest : public ::testing::TestWithParam<PageCase> {};

TEST_P(HelpPageTest, FillsThePanelFromColumn37ThenPromptsAndRedrawsTheMenu) {
  const PageCase& c = GetParam();
  ChallengeRig rig;
  rig.SetPlayers({testing::Player("Anna Caller", 1000, 1)}, "Anna Caller");
  std::string top, bottom, prompt;
  rig.LookThenType(
      [&] {
        // The expected text sets the width read: the 29 characters of the Help title cover columns
        // 42 to 70.
        top = rig.Text(c.topColumn, 2, static_cast<int>(std::string_view(c.top).size()));
        bottom = rig.Text(37, 10, static_cast<int>(std::string_view(c.bottom).size()));
        prompt = rig.Text(27, 12, 23);
      },
      "\r");
  c.show(rig.context);
  EXPECT_EQ(top, c.top);
  EXPECT_EQ(bottom, c.bottom);
  EXPECT_EQ(prompt, "Press Enter to Continue");
  // Read after the page has returned, so this is the cell where the prompt's P stood.
  EXPECT_EQ(rig.Text(27, 12, 1), "\u2591") << "the shading is back";
  EXPECT_EQ(rig.titleRedraws, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, HelpPageTest,
    ::testing::Values(PageCase{"Help", ShowChallengeHelp, 42, ">>>> Challenge Menu Help <<<<",
                               " gives you a detailed look at the results"},
                      PageCase{"Information", ShowChallengeInformation, 39,
                               ">>>> Challenge Information <<<<", "Winner takes all & Losers are Losers"}),
    [](const ::testing::TestParamInfo<PageCase>& param) { return param.param.name; });

}  // namespace
}  // namespace kestrine::challenge
