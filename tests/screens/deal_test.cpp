/*
 * Deals from decks stacked in a known order and checks the hand, the deck's position and the bytes
 * sent for the pictures. The deck's next field is the 1-based position of the card to come, so it
 * ends one above the number of cards gone. The tests follow that position past the point where a
 * shuffle is called for and on to the end of the deck.
 */
#include <gtest/gtest.h>

#include "door/poker/deck.h"
#include "door/screens/hold_step.h"
#include "tests/screens/poker_rig.h"
#include "door/screens/card_drawing.h"
#include "door/screens/card_pictures.h"

namespace kestrine::poker {
namespace {

// The screens that draw the game.
using namespace kestrine::screens;

using testing::CursorTo;
using testing::Face;
using testing::MakeHand;

class DealTest : public testing::RemotePokerTest {};

TEST_F(DealTest, DealHandDrawsEachCardInItsSlotAndKeepsItsFace) {
  StackDeck({"AH", "10S", "QD", "7C", "KS"});
  DealHand(rig.terminal, table);

  EXPECT_EQ(table.hand, MakeHand("AH 10S QD 7C KS"));
  EXPECT_EQ(table.deck.next, 6);
  const CardPictures& pictures = TheCardPictures();
  // Slots start 16 columns apart and a picture is 11 wide, which leaves 5 free columns between
  // cards.
  EXPECT_EQ(rig.Sent(), CursorTo(4, 15) + pictures.Of(Face("AH")) + CursorTo(20, 15) + pictures.Of(Face("10S")) +
                               CursorTo(36, 15) + pictures.Of(Face("QD")) + CursorTo(52, 15) +
                               pictures.Of(Face("7C")) + CursorTo(68, 15) + pictures.Of(Face("KS")));
  const auto& screen = rig.CallerView();
  EXPECT_EQ(screen.Text(4, 15, 2), "♥A");
  EXPECT_EQ(screen.Text(20, 15, 3), "♠10");
  EXPECT_EQ(screen.Text(77, 21, 2), "K♠");
}

TEST_F(DealTest, CardAtColumn68CoversColumns68To78OnTheLocalScreenToo) {
  StackDeck({"JH"});
  EXPECT_EQ(DealCard(rig.terminal, table, 68), Face("JH"));
  const terminal::ScreenModel& screen = rig.LocalScreen();
  // The area reaches past the card on each side, so a picture that spilled over would be noticed.
  for (int row = 14; row <= 22; ++row) {
    for (int column = 66; column <= 80; ++column) {
      bool inside = column >= 68 && column <= 78 && row >= 15 && row <= 21;
      EXPECT_EQ(screen.At(column, row).attribute, inside ? 0x74 : 0x07) << column << "," << row;
    }
  }
  EXPECT_EQ(screen.attribute(), 0x07);
}

TEST_F(DealTest, FortyOneCardsGoneCallsForAShuffleButTheHandPlaysOnFromTheSameDeck) {
  StackDeck({"2H", "3H", "4H", "5H", "6H", "7D", "8D", "9D", "10D", "JD"}, 37);
  // Copied before dealing, so that the comparison below proves the order was not shuffled while
  // the hand was in play.
  Deck before = table.deck;
  DealHand(rig.terminal, table);
  EXPECT_EQ(table.deck.next, 42);
  EXPECT_TRUE(table.deck.reshuffleNeeded);

  // Drop all five: the replacements are cards 42 to 46 of the same order.
  rig.line.Send(" M M M M \r");
  ChooseHolds(rig.terminal, table);
  EXPECT_EQ(table.hand, MakeHand("7D 8D 9D 10D JD"));
  EXPECT_EQ(table.deck.cards, before.cards);
  EXPECT_EQ(table.deck.next, 47);
  EXPECT_TRUE(table.deck.reshuffleNeeded);
}

TEST_F(DealTest, FortyCardsGoneNeedNoShuffle) {
  // 36 + 5 is 41, so 40 cards are gone and the flag stays clear; the one replacement takes it to
  // 41 gone and sets it.
  StackDeck({}, 36);
  DealHand(rig.terminal, table);
  EXPECT_EQ(table.deck.next, 41);
  EXPECT_FALSE(table.deck.reshuffleNeeded);
  ReplaceCard(rig.terminal, table, 3);
  EXPECT_TRUE(table.deck.reshuffleNeeded);
}

TEST_F(DealTest, ReplaceCardDrawsOverTheOldCard) {
  StackDeck({"2C", "3C", "4C", "5C", "6C", "KH"});
  DealHand(rig.terminal, table);
  // Without this the first deal's pictures would still be in the text compared below.
  rig.ClearSent();
  ReplaceCard(rig.terminal, table, 4);
  EXPECT_EQ(table.hand, MakeHand("2C 3C 4C KH 6C"));
  EXPECT_EQ(rig.Sent(), CursorTo(52, 15) + TheCardPictures().Of(Face("KH")));
}

// A deck dealt to its end is shuffled rather than read past it.
TEST_F(DealTest, ADeckDealtOutIsShuffledBeforeTheNextCard) {
  // Position 53 is past the last of 52 cards. After the shuffle the first card is dealt, so next
  // is 2 and the flag is clear again.
  StackDeck({}, 53);
  DealCard(rig.terminal, table, 4);
  EXPECT_EQ(table.deck.next, 2);
  EXPECT_FALSE(table.deck.reshuffleNeeded);
}

}  // namespace
}  // namespace kestrine::poker
