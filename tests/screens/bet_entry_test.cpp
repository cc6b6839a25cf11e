/*
 * Plays a caller's typed answers into the bet prompt and checks the bet kept, the exact bytes sent
 * and the screen that results. Answers and screen probes are queued on the rig's line first,
 * because the prompt reads them while EnterBet or EnterFirstBet runs. Ask then notes how much has
 * already been sent and makes the call, and Sent returns what came after that point. The bet lands
 * in the table shared with the rig, while the refresh callback counts its calls and redraws the
 * status panel. The menu test goes through MainMenuChoice with a call state of its own.
 */
#include "door/screens/bet_entry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "door/core/call_state.h"
#include "door/players/ranking.h"
#include "door/core/main_menu.h"
#include "door/screens/menu.h"
#include "door/screens/status_panel.h"
#include "tests/players/player_fixtures.h"
#include "tests/screens/poker_rig.h"
#include "tests/support/real_files.h"

namespace kestrine::poker {
namespace {

// The screens that draw the game.
using namespace kestrine::screens;

using kestrine::testing::Attributes;
using testing::CursorTo;
using testing::MakeHand;

constexpr std::string_view kPromptStart = "Enter amount to bet on each hand (1-";
// As wide as the prompt's area, columns 35 to 78.
const std::string kBlankRow(44, ' ');

std::size_t Occurrences(const std::string& text, std::string_view piece) {
  std::size_t count = 0;
  // The search resumes one character after each hit, so overlapping pieces would count too; the
  // prompts searched for here cannot overlap themselves.
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++count;
  return count;
}

// The bytes of one pass of the prompt, up to the line it reads.
std::string PromptPass(std::string_view maxBetText) {
  // The order of cursor moves and colour matters, since tests compare these bytes exactly. The
  // arrow's four characters fill columns 40 to 43 of row 9, so the answer starts at column 44,
  // where the wipe begins.
  return CursorTo(35, 8) + kBlankRow + CursorTo(35, 9) + "\x1b[33m" + CursorTo(35, 8) + std::string(kPromptStart) +
         std::string(maxBetText) + ")" + CursorTo(40, 9) + " -> ";
}
const std::string kAnswerWipe = CursorTo(44, 9) + std::string(11, ' ');

class BetEntryTest : public testing::RemotePokerTest {
 protected:
  // The caller types each answer as one line.
  void Answers(const std::vector<std::string_view>& answers) {
    // The carriage return ends the line, so an empty answer is still an answer.
    for (std::string_view answer : answers) rig.line.Send(std::string(answer) + "\r", 100);
  }
  void Ask(double bank, const std::string& preset = "") {
    panelBank = Real48::FromDouble(bank);
    // Must be read before EnterBet, or Sent() would miss the start of the first pass.
    before = rig.Sent().size();
    // The callback reads table.currentBet when it runs, so the panel shows the new bet only if the
    // bet is stored before the refresh.
    EnterBet(rig.terminal, table, panelBank, preset, [this] {
      ++refreshes;
      screens::DrawStatusPanel(rig.terminal, rig.watchdog, 1, panelBank, table.currentBet);
    });
  }
  std::string Sent() { return rig.Sent().substr(before); }

  Real48 panelBank;
  int refreshes = 0;
  std::size_t before = 0;
};

// ---------------------------------------------------------------------------------------------
// What reads as a bet and what is refused.

struct AnswerCase {
  std::string_view name;
  double bank;
  std::string_view answer;
  std::optional<double> bet;  // none: refused
};
// GoogleTest finds this by the argument's type and prints the case name in a failure instead of
// the struct's raw bytes.
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class BetAnswers : public BetEntryTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(BetAnswers, AreTakenOrRefusedWithThePromptAgain) {
  const AnswerCase& c = GetParam();
  // After a refusal the caller settles for 1, which every bank allows.
  Answers({c.answer, "1"});
  Ask(c.bank);
  const std::string sent = Sent();
  if (c.bet) {
    EXPECT_EQ(table.currentBet, Real48::FromDouble(*c.bet));
    EXPECT_EQ(Occurrences(sent, kPromptStart), 1u);
    // A taken answer leaves the queued 1 unread; an empty queue would mean that the prompt had
    // asked twice.
    EXPECT_TRUE(rig.line.HasSteps()) << "the second answer was not needed";
  } else {
    EXPECT_EQ(table.currentBet, Real48::FromDouble(1));
    EXPECT_EQ(Occurrences(sent, kPromptStart), 2u);
  }
  // A refusal must not redraw the panel, so even the cases with two prompts count one refresh.
  EXPECT_EQ(refreshes, 1);
}

// The maximum follows the bank: a tenth plus one, so 100 allows 11 and 1,000,000 allows 100,001,
// while just above a million it is 100,000. The comma case uses a bank of 100,000 so that 1000 is
// within the limit and the comma alone causes the refusal. The sixteen-character answer loses its
// final 5 and reads as zero.
const AnswerCase kAnswerCases[] = {
    {"TheMaximumIsTaken", 100, "11", 11},
    {"AHundredthAboveTheMaximumIsRefused", 100, "11.01", std::nullopt},
    {"AboveTheMaximumIsRefused", 100, "12", std::nullopt},
    {"OneIsTaken", 100, "1", 1},
    {"BelowOneIsRefused", 100, "0.99", std::nullopt},
    {"ZeroIsRefused", 100, "0", std::nullopt},
    {"BlanksAnywhereAreRemoved", 100, " 1 0 ", 10},
    {"AnExponentIsRead", 100, "1e1", 10},
    {"ACapitalExponentIsRead", 100, "1E1", 10},
    {"ANegativeExponentIsRead", 100, "50e-1", 5},
    {"APlusSignIsRead", 100, "+5", 5},
    {"AFractionIsBet", 100, "2.5", 2.5},
    {"ACommaIsRefused", 100'000, "1,000", std::nullopt},
    {"TheSameWithoutTheCommaIsTaken", 100'000, "1000", 1000},
    {"ANegativeBetIsRefused", 100, "-5", std::nullopt},
    {"AnEmptyLineIsRefused", 100, "", std::nullopt},
    {"WordsAreRefused", 100, "ten", std::nullopt},
    {"TrailingLettersAreRefused", 100, "5x", std::nullopt},
    {"ADollarSignIsRefused", 100, "$5", std::nullopt},
    {"AHugeExponentIsRefused", 100, "1e99999", std::nullopt},
    {"OnlyFifteenCharactersAreRead", 100, "0000000000000005", std::nullopt},
    {"AMillionAllowsOneHundredThousandAndOne", 1'000'000, "100001", 100'001},
    {"AMillionAllowsNoMore", 1'000'000, "100002", std::nullopt},
    {"AboveAMillionAllowsOneHundredThousand", 1'000'000.01, "100000", 100'000},
    {"AboveAMillionRefusesOneHundredThousandAndOne", 1'000'000.01, "100001", std::nullopt},
};
// The case names become part of the test names, so they must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Answers, BetAnswers, ::testing::ValuesIn(kAnswerCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// ---------------------------------------------------------------------------------------------
// The prompt on the screen.

TEST_F(BetEntryTest, ARefusedAnswerBringsThePromptBackWithoutAMessage) {
  std::string shownPrompt, promptColours;
  // Queued ahead of the answers, so it looks at the screen while the first prompt is still
  // waiting.
  rig.line.AddStep(0, [&] {
    const auto& screen = rig.CallerView();
    shownPrompt = screen.Text(35, 8, 44) + "|" + screen.Text(35, 9, 9);
    promptColours = Attributes(screen.model(), 35, 8, 2);
  });
  Answers({"12", "11"});
  Ask(100);

  EXPECT_EQ(shownPrompt, "Enter amount to bet on each hand (1-11)     |      -> ");
  EXPECT_EQ(promptColours, "06 06") << "yellow";
  const std::string sent = Sent();
  ASSERT_TRUE(sent.starts_with(PromptPass("11")));
  const std::size_t firstWipe = sent.find(kAnswerWipe);
  ASSERT_NE(firstWipe, std::string::npos);
  // Straight from wiping the refused answer to the next prompt.
  EXPECT_EQ(sent.substr(firstWipe + kAnswerWipe.size(), PromptPass("11").size()), PromptPass("11"));
  // Starts past the first wipe, so this finds the one that follows the accepted 11. Here both rows
  // are blanked instead of the prompt being drawn again.
  const std::size_t secondWipe = sent.find(kAnswerWipe, firstWipe + 1);
  ASSERT_NE(secondWipe, std::string::npos);
  const std::string blanking = CursorTo(35, 8) + kBlankRow + CursorTo(35, 9) + kBlankRow;
  EXPECT_EQ(sent.substr(secondWipe + kAnswerWipe.size(), blanking.size()), blanking);

  EXPECT_EQ(table.currentBet, Real48::FromDouble(11));
  EXPECT_EQ(refreshes, 1);
  const auto& screen = rig.CallerView();
  EXPECT_EQ(screen.Text(35, 8, 44), kBlankRow);
  EXPECT_EQ(screen.Text(35, 9, 44), kBlankRow);
  // The bet appears in the panel only through the refresh callback.
  EXPECT_EQ(screen.Text(18, 8, 10), "     11.00");
}

// A bank of 10 allows 10 / 10 + 1 = 2, which is padded to a blank and a 2.
TEST_F(BetEntryTest, TheMaximumIsShownAtLeastTwoWide) {
  Answers({"2"});
  Ask(10);
  EXPECT_TRUE(Sent().starts_with(PromptPass(" 2")));
  EXPECT_EQ(table.currentBet, Real48::FromDouble(2));
}

TEST_F(BetEntryTest, TheOneBlankPresetShowsThePromptOnTheFirstPass) {
  Answers({"7"});
  Ask(100, " ");
  EXPECT_TRUE(Sent().starts_with(PromptPass("11")));
  EXPECT_EQ(Occurrences(Sent(), kPromptStart), 1u);
  EXPECT_EQ(table.currentBet, Real48::FromDouble(7));
}

// All six characters would make 123456, above the maximum of 100,001; the first five make 12345,
// which is allowed. No answer is queued, so the preset has to be enough.
TEST_F(BetEntryTest, AGoodPresetIsTakenFromItsFirstFiveCharactersWithoutAPrompt) {
  Ask(1'000'000, "123456");
  EXPECT_EQ(Occurrences(Sent(), kPromptStart), 0u);
  EXPECT_EQ(table.currentBet, Real48::FromDouble(12345));
  EXPECT_EQ(refreshes, 1);
}

// 99 is above the maximum of 11 and is refused before any prompt appears. The two prompts belong
// to abc and 3.
TEST_F(BetEntryTest, ARefusedPresetIsDroppedForTheCallersAnswers) {
  Answers({"abc", "3"});
  Ask(100, "99");
  EXPECT_EQ(Occurrences(Sent(), kPromptStart), 2u);
  EXPECT_EQ(table.currentBet, Real48::FromDouble(3));
}

TEST_F(BetEntryTest, ChangeBetInTheMainMenuAlwaysAsks) {
  kestrine::testing::KeptFallbackLog fallback;
  core::CallState state(rig.terminal, kestrine::testing::RealFiles(), std::filesystem::temp_directory_path(), fallback);
  state.players = players::testing::TableOfBanks({500, 300});
  players::AppendEndOfList(state.players);
  state.callerKey = players::testing::Key36("P1");
  // Ranking comes after the caller's key is set, since it is what finds the caller's entry, and so
  // the bank that the prompt's maximum comes from.
  players::RankPlayers(state.players, state.callerKey, players::RankKey::ByBank);
  state.poker.currentBet = Real48::FromDouble(10);
  screens::SetMenuItems(state.menu, screens::MenuKind::Main);
  // The menu takes a single key, so no carriage return follows; one would be left over as an empty
  // first answer to the prompt.
  rig.line.Send("c", 100);
  Answers({"8"});
  core::MainMenuChoice(state);

  EXPECT_EQ(state.poker.currentBet, Real48::FromDouble(8));
  const std::string& sent = rig.Sent();
  // 51 is 500 / 10 + 1, so the limit comes from P1's bank; P2's 300 would give 31.
  EXPECT_EQ(Occurrences(sent, std::string(kPromptStart) + "51)"), 1u);
  const auto& screen = rig.CallerView();
  EXPECT_EQ(screen.Text(18, 8, 10), "      8.00");
  // Then the light bar is back on Deal Hand.
  const std::string tail = sent.substr(sent.rfind(CursorTo(18, 8)));
  const std::size_t plain = tail.find(CursorTo(35, 5) + "\x1b[1m");
  const std::size_t lit = tail.find(CursorTo(35, 6) + "\x1b[31;1;42m");
  EXPECT_NE(plain, std::string::npos);
  EXPECT_NE(lit, std::string::npos);
  // Row 5 is drawn unlit before row 6 is lit, so the bar ends on row 6. The search covers just the
  // bytes from the last panel bet onwards, leaving out earlier menu drawing.
  EXPECT_LT(plain, lit);
}

// ---------------------------------------------------------------------------------------------
// The start-up form.

TEST_F(BetEntryTest, TheStartUpPromptIsBlueTakesTwentyCharactersAndBlanksNothing) {
  // A hand is dealt beforehand so that the last check can show that the first bet clears its
  // ranks.
  table.hand = MakeHand("2S 5H 9D JC KS");
  std::string promptColours;
  rig.line.AddStep(0, [&] { promptColours = Attributes(rig.CallerView().model(), 35, 8, 2); });
  // With a bank of 500 the maximum is 51, so 52 is refused. Cut to twenty characters, the second
  // answer is all zeros. The third fits exactly and gives 25, where the fifteen-character limit of
  // the other form would leave zero.
  Answers({"52", "000000000000000000005", "00000000000000000025"});
  EnterFirstBet(rig.terminal, table, Real48::FromDouble(500));

  const std::string pass = CursorTo(35, 8) + "\x1b[34m" + std::string(kPromptStart) + "51)" + CursorTo(40, 9) + " -> ";
  const std::string& sent = rig.Sent();
  EXPECT_TRUE(sent.starts_with(pass));
  EXPECT_EQ(Occurrences(sent, pass), 3u) << "52 and the 21-character answer are refused";
  EXPECT_EQ(sent.find(kBlankRow), std::string::npos);
  EXPECT_EQ(sent.find("\x1b[33m"), std::string::npos);
  EXPECT_TRUE(sent.ends_with(kAnswerWipe)) << "the rows are left for start-up to blank";
  EXPECT_EQ(promptColours, "01 01") << "blue";
  EXPECT_EQ(table.currentBet, Real48::FromDouble(25));
  EXPECT_EQ(table.hand.ranks, (std::array<Rank, kHandSize>{}));
}

}  // namespace
}  // namespace kestrine::poker
