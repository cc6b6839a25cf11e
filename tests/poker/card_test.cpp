/*
 * Checks that card numbers 1 to 52 and pairs of rank and suit map onto each other without gaps or
 * repeats, and that a hand stores such pairs under positions 1 to 5. Cards, ranks, suits and
 * positions all count from 1, while the arrays inside a hand count from 0.
 */
#include "door/poker/card.h"

#include <gtest/gtest.h>

namespace kestrine::poker {
namespace {

// Card 20 shows the rule: 19 / 13 = 1 selects the second suit, clubs, and the remainder 6 plus 1
// gives rank 7.
TEST(DecodeCard, SpadesClubsDiamondsHeartsInBlocksOfThirteen) {
  struct Case {
    Card card;
    CardFace face;
  };
  constexpr Case kCases[] = {
      {1, {kAce, kSpades}},     {13, {kKing, kSpades}},   {14, {kAce, kClubs}},
      {20, {7, kClubs}},        {26, {kKing, kClubs}},    {27, {kAce, kDiamonds}},
      {39, {kKing, kDiamonds}}, {40, {kAce, kHearts}},    {50, {kJack, kHearts}},
      {52, {kKing, kHearts}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::Message() << "card " << int(c.card));
    EXPECT_EQ(DecodeCard(c.card), c.face);
  }
}

TEST(DecodeCard, EveryCardHasItsOwnFaceAndEncodesBack) {
  // One row and one column more than needed, because ranks and suits start at 1.
  bool seen[kRanks + 1][kSuits + 1] = {};
  for (int card = 1; card <= kCardsInDeck; ++card) {
    CardFace face = DecodeCard(static_cast<Card>(card));
    ASSERT_GE(face.rank, 1);
    ASSERT_LE(face.rank, kRanks);
    ASSERT_GE(face.suit, 1);
    ASSERT_LE(face.suit, kSuits);
    // With all faces in range and none repeated, the 52 cards must fill all 52 places.
    EXPECT_FALSE(seen[face.rank][face.suit]) << "card " << card;
    seen[face.rank][face.suit] = true;
    EXPECT_EQ(EncodeCard(face.rank, face.suit), card);
  }
}

TEST(Hand, PositionsOneToFiveAndTheirSlots) {
  Hand hand;
  hand.Set(1, {kAce, kHearts});
  hand.Set(5, {kKing, kSpades});
  // Position p is stored at index p - 1 in both arrays.
  EXPECT_EQ(hand.ranks[0], kAce);
  EXPECT_EQ(hand.suits[4], kSpades);
  EXPECT_EQ(hand.At(5), (CardFace{kKing, kSpades}));
  EXPECT_EQ(SlotColumn(1), 4);
  EXPECT_EQ(SlotColumn(5), 68);
}

}  // namespace
}  // namespace kestrine::poker
