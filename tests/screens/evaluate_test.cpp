/*
 * Runs EvaluateHand and the pay table screen against a scripted caller and checks the returned
 * values along with the exact bytes or cells the caller gets. The evaluation tests put a hand in
 * the fixture's table, call the function and read the outcome back from the table and the rig. The
 * last test ties the screen to the rules: it parses the odds out of the drawn lines and expects
 * ChallengePoints and MoneyMultiplier to agree with them.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "door/poker/hand_class.h"
#include "door/poker/pay_table.h"
#include "tests/screens/poker_rig.h"
#include "door/screens/hand_messages.h"
#include "door/screens/pay_table_screen.h"

namespace kestrine::poker {
namespace {

// The screens that draw the game.
using namespace kestrine::screens;

using kestrine::testing::Attributes;
using testing::CursorTo;
using testing::Escaped;
using testing::MakeHand;

struct MessageCase {
  std::string_view cards;
  HandClass handClass;
  std::string_view text;
};

// The straight uses the ace low (A 2 3 4 5) and the royal flush uses it high (10 J Q K A), so both
// readings are covered. The pairs of tens and of aces fall on either side of the jacks limit. The
// raw strings hold a backslash and an e, so they go through Escaped before they are compared with
// sent bytes.
constexpr MessageCase kMessageCases[] = {
    {"2S 5H 9D JC KS", HandClass::Nothing, R"(\e[37mYou have NOTHING?!)"},
    {"10S 10H 3D 7C 9S", HandClass::LowPair, R"(You Have One Pair \e[32m(Less than Jacks))"},
    {"AS AH KD KC 9S", HandClass::TwoPairs, "You Have Two Pairs"},
    {"JS JH JD 7C 9S", HandClass::ThreeOfAKind, "You Have Three of A Kind"},
    {"AS 2H 3D 4C 5S", HandClass::Straight, "You Have A Straight"},
    {"2C 5C 9C JC KC", HandClass::Flush, "You Have A Flush!"},
    {"KS KH KD AC AS", HandClass::FullHouse, "You Have a FULL HOUSE!"},
    {"AS AH AD AC KS", HandClass::FourOfAKind, "YOU HAVE FOUR OF A KIND!!"},
    {"AH 2H 3H 4H 5H", HandClass::StraightFlush, "You have a Straight Flush!"},
    {"10C JC QC KC AC", HandClass::RoyalFlush, "YOU HAVE A ROYAL FLUSH!!!!!"},
    {"AS AH 3D 7C 9S", HandClass::JacksOrBetter, R"(\e[33mYou Have One Pair \e[32m(Greater than Jacks))"},
};

class EvaluateHandTest : public testing::RemotePokerTest {};

TEST_F(EvaluateHandTest, AnnouncesTheClassOnRow23AndKeepsTheHand) {
  for (const MessageCase& c : kMessageCases) {
    SCOPED_TRACE(c.cards);
    rig.ClearSent();
    table.hand = MakeHand(c.cards);
    // Starts from a wrong class, so the check on table.handClass fails unless EvaluateHand stores
    // its result. The royal flush row needs another start value, because RoyalFlush would already
    // be right there.
    table.handClass = HandClass::RoyalFlush;
    if (c.handClass == HandClass::RoyalFlush) table.handClass = HandClass::Nothing;

    EXPECT_EQ(EvaluateHand(rig.terminal, table), c.handClass);
    EXPECT_EQ(table.handClass, c.handClass);
    EXPECT_EQ(table.hand, MakeHand(c.cards));  // the ace still 1, every card where it was
    // The label fills columns 24 to 30 and ends in a blank, so the wipe can begin on column 30
    // without eating a letter; its 47 blanks reach column 76.
    EXPECT_EQ(rig.Sent(), "\x1b[35m" + CursorTo(24, 23) + " HAND: " + CursorTo(30, 23) + std::string(47, ' ') +
                                 CursorTo(32, 23) + "\x1b[33m\x1b[1m" + Escaped(c.text));
  }
}

TEST_F(EvaluateHandTest, ANewMessageClearsALongerOldOne) {
  table.hand = MakeHand("AS AH 3D 7C 9S");
  EvaluateHand(rig.terminal, table);
  table.hand = MakeHand("AS AH KD KC 9S");
  EvaluateHand(rig.terminal, table);
  // The pair message covers columns 32 to 69 and the two pairs message only 32 to 49, so 20 old
  // cells would stay without the wipe.
  EXPECT_EQ(rig.CallerView().Text(24, 23, 57), " HAND:  You Have Two Pairs" + std::string(31, ' '));
}

class PayTableTest : public testing::RemotePokerTest {};

// Every line ends at column 76, where the letters of rows 3, 5, 7 and 9 spell ODDS; the names
// are magenta, the odds red.
TEST_F(PayTableTest, NineLinesSpellOddsAndLeaveTheCursorBelow) {
  ShowPayTable(rig.terminal);
  const auto& screen = rig.CallerView();
  EXPECT_TRUE(kestrine::testing::ScreenMatches(screen.model(), R"(
                                 Royal Flush........................100:1
                                 Straight Flush......................50:1  O
                                 Four of a Kind......................25:1
                                 Full House..........................20:1  D
                                 Flush...............................15:1
                                 Straight............................10:1  D
                                 Three of a Kind......................8:1
                                 Two Pairs............................5:1  S
                                 One Pair.(Jacks or Greater)..........1:1)"));
  for (int row = 2; row <= 10; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(Attributes(screen.model(), 34, row, 1), "0d");
    EXPECT_EQ(Attributes(screen.model(), 72, row, 2), "0c 0c");
  }
  EXPECT_EQ(screen.CursorColumn(), 34);
  EXPECT_EQ(screen.CursorRow(), 11);
}

// A hand for money pays the bet times the odds the table shows (a pair of jacks or better,
// shown 1:1, gives the bet back); a challenge hand scores the odds as points.
TEST_F(PayTableTest, EveryClassPaysAndScoresWhatTheTableShows) {
  ShowPayTable(rig.terminal);
  const auto& screen = rig.CallerView();
  const std::pair<HandClass, int> kRows[] = {
      {HandClass::RoyalFlush, 2}, {HandClass::StraightFlush, 3}, {HandClass::FourOfAKind, 4},
      {HandClass::FullHouse, 5},  {HandClass::Flush, 6},         {HandClass::Straight, 7},
      {HandClass::ThreeOfAKind, 8}, {HandClass::TwoPairs, 9},    {HandClass::JacksOrBetter, 10}};
  for (const auto& [handClass, row] : kRows) {
    SCOPED_TRACE(row);
    const std::string line = screen.Text(34, row, 43);
    const std::size_t colon = line.find(":1");
    ASSERT_NE(colon, std::string::npos) << line;
    // Searching backwards from the colon finds the dot right before the number, even in the line
    // with an earlier dot after "One Pair". The conversion stops at the colon, so "100:1" gives
    // 100.
    const int odds = std::stoi(line.substr(line.find_last_of('.', colon) + 1));
    EXPECT_EQ(ChallengePoints(handClass), odds);
    // The multiplier is the net change per unit bet: 5 for two pairs, 0 for a returned bet, -1 for
    // a lost one. Points have no such exception, so jacks or better still scores 1.
    EXPECT_EQ(MoneyMultiplier(handClass), Real48::FromDouble(handClass == HandClass::JacksOrBetter ? 0 : odds));
  }
  // The hands the table does not show lose the bet and score nothing.
  for (HandClass handClass : {HandClass::LowPair, HandClass::Nothing}) {
    EXPECT_EQ(MoneyMultiplier(handClass), Real48::FromDouble(-1));
    EXPECT_EQ(ChallengePoints(handClass), 0);
  }
}

}  // namespace
}  // namespace kestrine::poker
