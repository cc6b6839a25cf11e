#include <gtest/gtest.h>

#include <array>
#include <set>

#include "door/poker/deck.h"
#include "tests/support/virtual_clock.h"

namespace kestrine::poker {
namespace {

using kestrine::testing::VirtualClock;

bool HoldsEachCardOnce(const Deck& deck) {
  std::set<Card> cards(deck.cards.begin(), deck.cards.end());
  return cards.size() == kCardsInDeck && *cards.begin() == 1 && *cards.rbegin() == kCardsInDeck;
}

TEST(ShuffleDeck, HoldsEachCardOnceAndStartsAtTheTop) {
  VirtualClock clock;
  Deck deck;
  deck.next = 45;
  deck.reshuffleNeeded = true;
  ShuffleDeck(deck, clock);
  EXPECT_TRUE(HoldsEachCardOnce(deck));
  EXPECT_EQ(deck.next, 1);
  EXPECT_FALSE(deck.reshuffleNeeded);
}

// The generator is seeded from the time of day alone, down to the nanosecond: the same
// moment gives the same order, a moment a hundredth of a second (or a nanosecond) later another.
TEST(ShuffleDeck, ReseedsFromTheTimeOfDayEveryTime) {
  VirtualClock clock({2026, 12, 22, 14, 0, 0, 0});
  Deck first, again, later;
  ShuffleDeck(first, clock);
  VirtualClock sameMoment({2026, 12, 22, 14, 0, 0, 0});
  ShuffleDeck(again, sameMoment);
  EXPECT_EQ(first.cards, again.cards);

  clock.Advance(10);
  ShuffleDeck(later, clock);
  EXPECT_TRUE(HoldsEachCardOnce(later));
  EXPECT_NE(later.cards, first.cards);

  Deck nextNanosecond;
  VirtualClock oneNanosecondOn({2026, 12, 22, 14, 0, 0, 1});
  ShuffleDeck(nextNanosecond, oneNanosecondOn);
  EXPECT_NE(nextNanosecond.cards, first.cards);
}

// Over many shuffles every card turns up first, and last, about equally often: the draw
// neither favours nor skips a card (a fault in the 1-to-n draw shows up here).
TEST(ShuffleDeck, EveryCardIsEquallyLikelyAtEitherEnd) {
  constexpr int kShuffles = 52 * 400;
  VirtualClock clock;
  std::array<int, kCardsInDeck + 1> first{}, last{};
  Deck deck;
  for (int i = 0; i < kShuffles; ++i) {
    clock.Advance(1);
    ShuffleDeck(deck, clock);
    ++first[deck.cards.front()];
    ++last[deck.cards.back()];
  }
  for (int card = 1; card <= kCardsInDeck; ++card) {
    SCOPED_TRACE(::testing::Message() << "card " << card);
    EXPECT_GT(first[card], 300);
    EXPECT_LT(first[card], 500);
    EXPECT_GT(last[card], 300);
    EXPECT_LT(last[card], 500);
  }
}

}  // namespace
}  // namespace kestrine::poker
