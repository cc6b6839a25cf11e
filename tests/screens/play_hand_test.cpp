#include "door/screens/play_hand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "door/core/call_state.h"
#include "door/players/player_record.h"
#include "door/players/ranking.h"
#include "common/money_text.h"
#include "door/core/main_menu.h"
#include "door/screens/menu.h"
#include "door/screens/status_panel.h"
#include "door/terminal/exits.h"
#include "tests/players/player_fixtures.h"
#include "tests/screens/poker_rig.h"
#include "tests/support/real_files.h"
#include "door/screens/hand_messages.h"

namespace kestrine::poker {
namespace {

// The screens that draw the game.
using namespace kestrine::screens;

using kestrine::testing::AttributeRun;
using kestrine::testing::Attributes;
using kestrine::testing::EndsTheCall;
using players::testing::Key36;
using players::testing::Names;
using players::testing::TableOfBanks;
using testing::CursorTo;
using testing::MakeHand;

// Left open after the dash so that a search finds the prompt whatever maximum follows; Settlement
// appends the maximum and the closing bracket.
constexpr std::string_view kBetPrompt = "Enter amount to bet on each hand (1-";

// The amount as a panel field shows it: right-aligned in the width.
std::string Field(std::string_view text, std::size_t width) {
  // The sizes are unsigned, so the comparison keeps a text longer than the width from wrapping to
  // a huge count; such a text comes back whole. "550.00" in 14 gets eight blanks in front.
  return std::string(width > text.size() ? width - text.size() : 0, ' ') + std::string(text);
}

// The piece is a string because the shading character takes several bytes in UTF-8, which a
// repeated single char could not hold.
std::string Repeated(std::string_view piece, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += piece;
  return out;
}

std::size_t Occurrences(const std::string& text, std::string_view piece) {
  std::size_t count = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++count;
  return count;
}

// The caller among other players, the table sorted and the caller found as start-up leaves
// it, and a hand for money wired to the status panel the way the main menu wires it.
class MoneyHandTest : public testing::RemotePokerTest {
 protected:
  // Replaces the whole table and sets currentIndex through the ranking, so it has to run before
  // Caller() is used.
  void Seat(const std::vector<double>& banks, std::string_view callerName = "P1") {
    players = TableOfBanks(banks);
    players::AppendEndOfList(players);
    callerKey = Key36(callerName);
    players::RankPlayers(players, callerKey, players::RankKey::ByBank);
  }
  // Looked up through currentIndex on each call, because settling can re-sort the table; a
  // reference kept from before SettleHand could then stand for another player.
  players::PlayerRecord& Caller() { return players.Current(); }

  // What the caller's screen shows while the door waits at the result's Enter prompt.
  struct AtResult {
    std::string line;
    std::string attributes;
    std::string prompt;
  };
  // The step keeps a reference to `seen`, which must outlive the call that runs the script. Queue
  // it before the Enter that answers the prompt, or the result line is already wiped when the
  // screen is read.
  void NoteAtResult(AtResult& seen, int length) {
    rig.line.AddStep(0, [this, &seen, length] {
      const kestrine::testing::CallerScreen& screen = rig.CallerView();
      seen.line = screen.Text(27, 12, length);
      seen.attributes = Attributes(screen.model(), 27, 12, length);
      seen.prompt = screen.Text(45, 9, 23);
    });
  }

  players::PlayerTable players;
  std::string callerKey;
  // Counts the callback's runs, so a test can tell how often a hand redraws the panel.
  int refreshes = 0;
  // Declared last because its initializer uses the members above. The callback reads the caller's
  // place and bank when it runs, so a panel drawn after a re-sort shows the new place.
  MoneyHand hand{rig.terminal, table, players, callerKey, [this] {
                   ++refreshes;
                   screens::DrawStatusPanel(rig.terminal, rig.watchdog, players.currentIndex, Caller().bank, table.currentBet);
                 }};
};

// ---------------------------------------------------------------------------------------------
// Settlement: the amount, the result line, the statistics, the panel's bounds and the bet check.

struct SettleCase {
  std::string_view name;
  double bank;
  double bet;
  HandClass handClass;
  std::string_view line;  // the result line as the caller sees it
  bool blinks;            // the winner and break-even lines blink in yellow, the loser line is plain
  // Differs from bank plus winnings only where a bound applies: 12 less 7 is 5, stored as 10.
  double storedBank;      // after the panel's refresh has held it within bounds
  std::string_view shownBank;
  // One for a win, zero for a loss and also for breaking even.
  int handsWonAdded;
  double largestWin;   // from 0 before the hand
  double largestLoss;  // from 0 before the hand
  // Written as the prompt shows it, with a leading blank before a single digit.
  std::string_view promptMaximum;  // the maximum a forced bet prompt shows; empty when none shows
  // Their number is also how often the prompt must appear, since a refused answer brings it up
  // again.
  std::vector<std::string_view> answers;  // typed at that prompt, one line each
  double betAfter;
};
// GoogleTest picks this up to show the case's name in a failure instead of the raw bytes of the
// struct.
void PrintTo(const SettleCase& c, std::ostream* os) { *os << c.name; }

class Settlement : public MoneyHandTest, public ::testing::WithParamInterface<SettleCase> {};

TEST_P(Settlement, PaysTheClassAndKeepsTheRecord) {
  const SettleCase& c = GetParam();
  Seat({c.bank});
  Caller().largestWin = Real48();
  Caller().largestLoss = Real48();
  const uint16_t handsPlayed = Caller().handsPlayed;
  const uint16_t handsWon = Caller().handsWon;
  table.currentBet = Real48::FromDouble(c.bet);

  AtResult seen;
  NoteAtResult(seen, static_cast<int>(c.line.size()));
  rig.line.Send("\r");
  for (std::string_view answer : c.answers) rig.line.Send(std::string(answer) + "\r");
  const std::size_t before = rig.Sent().size();
  const HandOutcome outcome = PayHand(hand, c.handClass);
  EXPECT_EQ(rig.Sent().size(), before) << "paying the hand draws nothing";
  // The steps after the draw, in the order the hand takes them.
  ShowHandOutcome(rig.terminal, outcome);
  RankAfterHand(hand);
  CheckBetAfterHand(hand);
  const std::string sent = rig.Sent().substr(before);

  // The line, at its place, in its colours, with the Enter prompt beside it.
  const std::string head = CursorTo(27, 12) + "\x1b[33;5m" + (c.blinks ? "" : "\x1b[35m\x1b[0m") +
                           std::string(c.line) + "\x1b[0m" + CursorTo(45, 9) + "\x1b[36mPress Enter to Continue";
  EXPECT_TRUE(sent.starts_with(head)) << sent.substr(0, head.size() + 10);
  EXPECT_EQ(seen.line, c.line);
  EXPECT_EQ(seen.attributes, AttributeRun(c.blinks ? "86" : "07", c.line.size()));
  EXPECT_EQ(seen.prompt, "Press Enter to Continue");

  // Afterwards row 12 is the card table's green edge again and the prompt is gone.
  const auto& screen = rig.CallerView();
  EXPECT_EQ(screen.Text(27, 12, 39), Repeated("░", 39));
  EXPECT_EQ(Attributes(screen.model(), 27, 12, 39), AttributeRun("02", 39));
  EXPECT_EQ(screen.Text(45, 9, 26), std::string(26, ' '));

  EXPECT_EQ(Caller().bank, Real48::FromDouble(c.storedBank));
  EXPECT_EQ(screen.Text(14, 7, 14), Field(c.shownBank, 14));
  EXPECT_EQ(Caller().handsWon, handsWon + c.handsWonAdded);
  EXPECT_EQ(Caller().handsPlayed, handsPlayed) << "the hand is counted when it is dealt";
  EXPECT_EQ(Caller().largestWin, Real48::FromDouble(c.largestWin));
  EXPECT_EQ(Caller().largestLoss, Real48::FromDouble(c.largestLoss));

  if (c.promptMaximum.empty()) {
    EXPECT_EQ(sent.find(kBetPrompt), std::string::npos);
  } else {
    const std::string prompt = std::string(kBetPrompt) + std::string(c.promptMaximum) + ")";
    EXPECT_EQ(Occurrences(sent, prompt), c.answers.size());
    // Asked only once the bank shown is the bounded one.
    EXPECT_GT(sent.find(prompt), sent.find(CursorTo(14, 7)));
  }
  EXPECT_EQ(table.currentBet, Real48::FromDouble(c.betAfter));
  EXPECT_EQ(screen.Text(18, 8, 10), MoneyText(table.currentBet, 10));
}

const SettleCase kSettleCases[] = {
    {"TwoPairsOnTenWinsFifty", 500, 10, HandClass::TwoPairs, "--- WINNER   $ 50.00 ---", true, 550, "550.00", 1, 50, 0,
     "", {}, 10},
    {"RoyalFlushAmountHasNoCommas", 1'000'000, 100'001, HandClass::RoyalFlush, "--- WINNER   $ 10000100.00 ---", true,
     11'000'100, "11,000,100.00", 1, 10'000'100, 0, "", {}, 100'001},
    {"JacksOrBetterBreaksEven", 500, 10, HandClass::JacksOrBetter, "-+-+-  BREAK  EVEN  -+-+", true, 500, "500.00", 0, 0,
     0, "", {}, 10},
    {"NothingLosesTheBet", 500, 10, HandClass::Nothing, "--- LOSER   $ -10.00 ---", false, 490, "490.00", 0, 0, 10,
     "", {}, 10},
    {"LowPairLosesAFractionalBet", 500, 2.5, HandClass::LowPair, "--- LOSER   $ -2.50 ---", false, 497.5, "497.50", 0, 0,
     2.5, "", {}, 2.5},
    // The floor is the call's to keep (door/core/keep_the_floor.h), not the hand's.
    {"BankOfTwelveLosingSevenIsFive", 12, 7, HandClass::Nothing, "--- LOSER   $ -7.00 ---", false, 5, "5.00", 0, 0,
     7, "", {}, 7},
    {"BankOfSixtyLosingEightForcesTheBetDownToSix", 60, 8, HandClass::Nothing, "--- LOSER   $ -8.00 ---", false, 52,
     "52.00", 0, 0, 8, " 6", {"7", "6"}, 6},
    {"BankOfFortyFiveLosingSevenKeepsTheBet", 45, 7, HandClass::Nothing, "--- LOSER   $ -7.00 ---", false, 38, "38.00",
     0, 0, 7, "", {}, 7},
    {"BankLeftAtExactlyFiftyKeepsTheBet", 58, 8, HandClass::Nothing, "--- LOSER   $ -8.00 ---", false, 50, "50.00", 0,
     0, 8, "", {}, 8},
    {"BetEqualToTheNewMaximumStays", 60, 6, HandClass::LowPair, "--- LOSER   $ -6.00 ---", false, 54, "54.00", 0, 0, 6,
     "", {}, 6},
    {"HalfATenthRoundsUpForTheMaximum", 65, 10, HandClass::Nothing, "--- LOSER   $ -10.00 ---", false, 55, "55.00", 0, 0,
     10, " 7", {"7"}, 7},
    // Nothing of a win is thrown away: the panel shows the ceiling, the bank keeps the rest.
    {"WinPastTheCeilingIsKeptAndShownAsTheCeiling", 999'999'990, 10, HandClass::TwoPairs, "--- WINNER   $ 50.00 ---",
     true, 1'000'000'040, "999,999,999.99", 1, 50, 0, "", {}, 10},
};
// The names become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Classes, Settlement, ::testing::ValuesIn(kSettleCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(MoneyHandTest, SmallerWinsAndLossesLeaveTheRecordsAlone) {
  Seat({500});
  Caller().largestWin = Real48::FromDouble(100);
  Caller().largestLoss = Real48::FromDouble(100);
  table.currentBet = Real48::FromDouble(10);
  for (HandClass handClass : {HandClass::TwoPairs, HandClass::Nothing, HandClass::JacksOrBetter}) {
    PayHand(hand, handClass);
  }
  EXPECT_EQ(Caller().largestWin, Real48::FromDouble(100));
  EXPECT_EQ(Caller().largestLoss, Real48::FromDouble(100));
  EXPECT_EQ(Caller().bank, Real48::FromDouble(540));
}

// ---------------------------------------------------------------------------------------------
// The re-sort when the caller passes a neighbour, and the place the panel then shows.

struct RankCase {
  std::string_view name;
  std::vector<double> banks;  // players P1, P2, ... in table order
  std::string_view caller;
  HandClass handClass;
  std::vector<std::string> order;  // the names afterwards
  // Counted from 1, as currentIndex is.
  int place;
};
void PrintTo(const RankCase& c, std::ostream* os) { *os << c.name; }

class Ranking : public MoneyHandTest, public ::testing::WithParamInterface<RankCase> {};

TEST_P(Ranking, ThePanelShowsTheCallersNewPlace) {
  const RankCase& c = GetParam();
  Seat(c.banks, c.caller);
  table.currentBet = Real48::FromDouble(10);
  PayHand(hand, c.handClass);
  RankAfterHand(hand);

  EXPECT_EQ(Names(players), c.order);
  EXPECT_EQ(players.currentIndex, c.place);
  EXPECT_TRUE(players::HasName(Caller(), callerKey));
  const std::string sent = rig.Sent();
  const std::size_t placeAt = sent.rfind(CursorTo(15, 6));
  ASSERT_NE(placeAt, std::string::npos);
  EXPECT_EQ(sent.substr(placeAt + CursorTo(15, 6).size(), 9), "\x1b[32;1m" + std::to_string(c.place) + " ");
}

// At a bet of 10 the top player's 500 drops to 490, below 495 and, in the second row, also below
// 492. Two pairs lift 480 to 530, past 500. The last two rows take the bank under the minimum, 8
// to -2 and 15 to 5, without the end-of-list entry moving ahead of the caller.
const RankCase kRankCases[] = {
    {"TopPlayerFallsBelowTheSecond", {500, 495, 100}, "P1", HandClass::Nothing, {"P2", "P1", "P3"}, 2},
    {"TopPlayerFallsPastTwo", {500, 495, 492, 100}, "P1", HandClass::LowPair, {"P2", "P3", "P1", "P4"}, 3},
    {"SecondPlayerPassesTheTop", {500, 480, 100}, "P2", HandClass::TwoPairs, {"P2", "P1", "P3"}, 1},
    {"TopPlayerWhoStaysAboveKeepsFirstPlace", {500, 300}, "P1", HandClass::Nothing, {"P1", "P2"}, 1},
    {"LastPlayerStaysLastBelowZero", {500, 8}, "P2", HandClass::Nothing, {"P1", "P2"}, 2},
    {"OnlyPlayerStaysFirst", {15}, "P1", HandClass::Nothing, {"P1"}, 1},
};
INSTANTIATE_TEST_SUITE_P(Places, Ranking, ::testing::ValuesIn(kRankCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// ---------------------------------------------------------------------------------------------
// A whole hand through the real keys.

TEST_F(MoneyHandTest, AHandDealtHeldAndDroppedIsCountedAndSettled) {
  Seat({500, 300});
  table.currentBet = Real48::FromDouble(10);
  // The first five cards are dealt and the next three replace the dropped ones in order: JH for
  // 2S, KD for 5H, 4C for 9D. With JC and KS kept, that makes jacks and kings.
  StackDeck({"2S", "5H", "9D", "JC", "KS", "JH", "KD", "4C"});
  const uint16_t handsPlayed = Caller().handsPlayed;
  const uint16_t handsWon = Caller().handsWon;
  // Drop the first three cards, moving with the caller's right arrow; then Enter at the result.
  for (std::string_view keys : {" ", "\x1b[C", " ", "\x1b[C", " \r", "\r"}) rig.line.Send(keys, 100);
  PlayHand(hand);

  EXPECT_EQ(table.hand, MakeHand("JH KD 4C JC KS"));
  EXPECT_EQ(table.handClass, HandClass::TwoPairs);
  // The deck counts from 1, so after five dealt and three drawn cards the ninth is next.
  EXPECT_EQ(table.deck.next, 9);
  EXPECT_EQ(Caller().handsPlayed, handsPlayed + 1);
  EXPECT_EQ(Caller().handsWon, handsWon + 1);
  EXPECT_EQ(Caller().bank, Real48::FromDouble(550));
  EXPECT_NE(rig.Sent().find("--- WINNER   $ 50.00 ---"), std::string::npos);
  EXPECT_EQ(refreshes, 2) << "once when settled, once more as the hand ends";
  const auto& screen = rig.CallerView();
  EXPECT_EQ(screen.Text(14, 7, 14), Field("550.00", 14));
  EXPECT_EQ(screen.Text(27, 12, 39), Repeated("░", 39));
}

TEST_F(MoneyHandTest, AHandAfterFortyOneCardsIsDealtFromAFreshDeck) {
  Seat({500});
  table.currentBet = Real48::FromDouble(10);
  // No card is placed; only the position moves, to 42, as if 41 cards were gone.
  StackDeck({}, 42);
  // Has to follow StackDeck, which clears the flag.
  table.deck.reshuffleNeeded = true;
  // The first Enter keeps all five cards, the second answers the result prompt.
  rig.line.Send("\r");
  rig.line.Send("\r");
  PlayHand(hand);
  // Five cards dealt from the top and none drawn leave the sixth next; without the reshuffle it
  // would be 47.
  EXPECT_EQ(table.deck.next, 6);
  EXPECT_FALSE(table.deck.reshuffleNeeded);
  // The fixture's players start with one hand played. The result is not checked, as the fresh
  // deck's cards are not known here.
  EXPECT_EQ(Caller().handsPlayed, 2);
}

TEST_F(MoneyHandTest, AHangUpDuringTheHandLeavesItCountedButUnsettled) {
  Seat({500});
  table.currentBet = Real48::FromDouble(10);
  StackDeck({"2S", "5H", "9D", "JC", "KS"});
  rig.line.Send(" ");
  // The line drops while the caller is still choosing cards, after the deal has counted the hand
  // but before any settlement.
  rig.line.HangUpAfter(100);
  EXPECT_TRUE(EndsTheCall([this] { PlayHand(hand); }));
  EXPECT_EQ(Caller().handsPlayed, 2);
  EXPECT_EQ(Caller().handsWon, 1);
  EXPECT_EQ(Caller().bank, Real48::FromDouble(500));
}

TEST_F(MoneyHandTest, TheDealHandHotKeyPlaysAHandFromTheMainMenu) {
  StackDeck({"2S", "2H", "9D", "JC", "KS"});
  kestrine::testing::KeptFallbackLog fallback;
  core::CallState state(rig.terminal, kestrine::testing::RealFiles(), std::filesystem::temp_directory_path(), fallback);
  state.players = TableOfBanks({500, 300});
  players::AppendEndOfList(state.players);
  state.callerKey = Key36("P1");
  players::RankPlayers(state.players, state.callerKey, players::RankKey::ByBank);
  state.poker = table;
  state.poker.currentBet = Real48::FromDouble(20);
  screens::SetMenuItems(state.menu, screens::MenuKind::Main);
  rig.line.Send("d", 100);
  rig.line.Send("\r", 100);
  rig.line.Send("\r", 100);
  core::MainMenuChoice(state);

  EXPECT_EQ(state.Caller().handsPlayed, 2);
  EXPECT_EQ(state.poker.handClass, HandClass::LowPair);
  EXPECT_EQ(state.Caller().bank, Real48::FromDouble(480));
  EXPECT_EQ(rig.CallerView().Text(14, 7, 14), Field("480.00", 14));
  EXPECT_NE(rig.Sent().find("--- LOSER   $ -20.00 ---"), std::string::npos);
}

// ---------------------------------------------------------------------------------------------
// The status panel keeps the caller's bank between 10 and 999,999,999.99, in the record itself.

struct BankBoundCase {
  std::string_view name;
  // Held as Real48 rather than double so that the type's own largest value can be a case.
  Real48 bank;
  Real48 stored;
  std::string_view shown;
};
void PrintTo(const BankBoundCase& c, std::ostream* os) { *os << c.name; }

class StatusPanelBank : public ::testing::TestWithParam<BankBoundCase> {};

// The panel only shows the bank: a bank above what its field holds shows as the ceiling and
// stays as it is, and one below the floor shows as it is (raising it is the call's).
TEST_P(StatusPanelBank, ShowsTheBankWithinTheCeilingAndChangesNothing) {
  const BankBoundCase& c = GetParam();
  kestrine::testing::DoorRig rig;
  players::PlayerRecord caller = players::testing::Player("P1", 0);
  caller.bank = c.bank;
  screens::DrawStatusPanel(rig.terminal, rig.watchdog, 3, caller.bank, Real48::FromDouble(7.5));

  EXPECT_EQ(caller.bank, c.stored);
  const players::PlayerRecordBytes bytes = players::EncodePlayerRecord(caller);
  const Real48::Bytes stored = c.stored.ToBytes();
  EXPECT_TRUE(std::equal(stored.begin(), stored.end(), bytes.begin() + players::kBankOffset));
  const auto& screen = rig.CallerView();
  EXPECT_EQ(screen.Text(14, 7, 15), Field(c.shown, 14) + " ");
  EXPECT_EQ(screen.Text(15, 6, 2), "3 ");
  EXPECT_EQ(screen.Text(18, 8, 11), Field("7.50", 10) + " ");
}

const BankBoundCase kBankBoundCases[] = {
    {"ThreeFifty", Real48::FromDouble(3.5), Real48::FromDouble(3.5), "3.50"},
    {"Negative", Real48::FromDouble(-40), Real48::FromDouble(-40), "-40.00"},
    {"Ten", Real48::FromDouble(10), Real48::FromDouble(10), "10.00"},
    {"TheCeiling", Real48::FromDouble(999'999'999.99), Real48::FromDouble(999'999'999.99), "999,999,999.99"},
    {"AboveTheCeilingShowsIt", Real48::FromDouble(1'000'000'000), Real48::FromDouble(1'000'000'000),
     "999,999,999.99"},
    {"TheLargestNumberShowsTheCeiling", Real48::Largest(), Real48::Largest(), "999,999,999.99"},
};
INSTANTIATE_TEST_SUITE_P(Banks, StatusPanelBank, ::testing::ValuesIn(kBankBoundCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace kestrine::poker
