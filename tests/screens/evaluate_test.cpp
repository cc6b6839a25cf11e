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

using testing::CursorTo;
using testing::Escaped;
using testing::MakeHand;

struct MessageCase {
  std::string_view cards;
  HandClass handClass;
  std::string_view text;
};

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
    rig.line.sent.clear();
    table.hand = MakeHand(c.cards);
    table.handClass = HandClass::RoyalFlush;
    if (c.handClass == HandClass::RoyalFlush) table.handClass = HandClass::Nothing;

    EXPECT_EQ(EvaluateHand(rig.terminal, table), c.handClass);
    EXPECT_EQ(table.handClass, c.handClass);
    EXPECT_EQ(table.hand, MakeHand(c.cards));  // the ace still 1, every card where it was
    EXPECT_EQ(rig.line.sent, "\x1b[35m" + CursorTo(24, 23) + " HAND: " + CursorTo(30, 23) + std::string(47, ' ') +
                                 CursorTo(32, 23) + "\x1b[33m\x1b[1m" + Escaped(c.text));
  }
}

TEST_F(EvaluateHandTest, ANewMessageClearsALongerOldOne) {
  table.hand = MakeHand("AS AH 3D 7C 9S");
  EvaluateHand(rig.terminal, table);
  table.hand = MakeHand("AS AH KD KC 9S");
  EvaluateHand(rig.terminal, table);
  EXPECT_EQ(rig.CallerView().Text(24, 23, 57), " HAND:  You Have Two Pairs" + std::string(31, ' '));
}

class PayTableTest : public testing::RemotePokerTest {};

TEST_F(PayTableTest, NineLinesEndingAtColumn76SpellOddsAndLeaveTheCursorBelow) {
  ShowPayTable(rig.terminal);
  const auto& screen = rig.CallerView();
  EXPECT_EQ(screen.Text(33, 2, 45), " Royal Flush........................100:1    ");
  EXPECT_EQ(screen.Text(33, 3, 45), " Straight Flush......................50:1  O ");
  EXPECT_EQ(screen.Text(33, 4, 45), " Four of a Kind......................25:1    ");
  EXPECT_EQ(screen.Text(33, 5, 45), " Full House..........................20:1  D ");
  EXPECT_EQ(screen.Text(33, 6, 45), " Flush...............................15:1    ");
  EXPECT_EQ(screen.Text(33, 7, 45), " Straight............................10:1  D ");
  EXPECT_EQ(screen.Text(33, 8, 45), " Three of a Kind......................8:1    ");
  EXPECT_EQ(screen.Text(33, 9, 45), " Two Pairs............................5:1  S ");
  EXPECT_EQ(screen.Text(33, 10, 45), " One Pair.(Jacks or Greater)..........1:1    ");
  EXPECT_EQ(screen.CursorColumn(), 34);
  EXPECT_EQ(screen.CursorRow(), 11);
}

TEST(PayTable, MultipliersAndPointsOfEveryClass) {
  struct Case {
    HandClass handClass;
    double multiplier;
    int points;
  };
  constexpr Case kCases[] = {
      {HandClass::RoyalFlush, 100, 100}, {HandClass::StraightFlush, 50, 50}, {HandClass::FourOfAKind, 25, 25},
      {HandClass::FullHouse, 20, 20},    {HandClass::Flush, 15, 15},         {HandClass::Straight, 10, 10},
      {HandClass::ThreeOfAKind, 8, 8},   {HandClass::TwoPairs, 5, 5},        {HandClass::JacksOrBetter, 0, 1},
      {HandClass::LowPair, -1, 0},       {HandClass::Nothing, -1, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.handClass));
    EXPECT_EQ(MoneyMultiplier(c.handClass), Real48::FromDouble(c.multiplier));
    EXPECT_EQ(ChallengePoints(c.handClass), c.points);
  }
}

}  // namespace
}  // namespace kestrine::poker
