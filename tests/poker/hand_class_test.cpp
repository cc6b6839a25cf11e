/*
 * Tests the classification of five-card hands in two ways that complete each other. Counting every
 * possible hand shows that each class has the right size, but not that the right hands are in it;
 * the named hands settle that, each tried in all its orders. Both agree that a straight may run on
 * past the ace, as in J Q K A 2, so the totals for straights and flushes differ from the usual
 * poker tables.
 */
#include "door/poker/hand_class.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <string_view>

#include "door/poker/card.h"
#include "tests/poker/poker_text.h"

namespace kestrine::poker {
namespace {

using testing::MakeHand;

// Every five-card hand once, by class code.
TEST(ClassifyHand, CountsEveryFiveCardHandByClass) {
  // Indexed by the numeric value of HandClass, so the enumerators must stay within 0 to
  // kHandClassCount - 1.
  std::array<long, kHandClassCount> counts{};
  std::array<CardFace, kCardsInDeck + 1> faces{};
  // Decoded once in advance, because the loops below use the faces millions of times.
  for (int card = 1; card <= kCardsInDeck; ++card) faces[card] = DecodeCard(static_cast<Card>(card));

  Hand hand;
  // Each loop starts above the one outside it, so a set of five cards comes up in one order only:
  // 2,598,960 hands. The same hand is reused, with each loop overwriting its own position.
  for (int a = 1; a <= kCardsInDeck; ++a) {
    hand.Set(1, faces[a]);
    for (int b = a + 1; b <= kCardsInDeck; ++b) {
      hand.Set(2, faces[b]);
      for (int c = b + 1; c <= kCardsInDeck; ++c) {
        hand.Set(3, faces[c]);
        for (int d = c + 1; d <= kCardsInDeck; ++d) {
          hand.Set(4, faces[d]);
          for (int e = d + 1; e <= kCardsInDeck; ++e) {
            hand.Set(5, faces[e]);
            ++counts[static_cast<int>(ClassifyHand(hand))];
          }
        }
      }
    }
  }

  auto count = [&](HandClass handClass) { return counts[static_cast<int>(handClass)]; };
  EXPECT_EQ(count(HandClass::Nothing), 1'299'480);
  // A given pair occurs in 84,480 hands. The nine ranks from two to ten make 760,320, and jack,
  // queen, king and ace make the 337,920 below.
  EXPECT_EQ(count(HandClass::LowPair), 760'320);
  EXPECT_EQ(count(HandClass::JacksOrBetter), 337'920);
  EXPECT_EQ(count(HandClass::TwoPairs), 123'552);
  EXPECT_EQ(count(HandClass::ThreeOfAKind), 54'912);
  // A straight may start at any of 13 ranks, and each start has 4^5 - 4 = 1,020 hands that are not
  // all of one suit: 13 * 1,020 = 13,260.
  EXPECT_EQ(count(HandClass::Straight), 13'260);
  // Each suit has 1,287 sets of five cards, 5,148 in all, less the 52 that are also straights.
  EXPECT_EQ(count(HandClass::Flush), 5'096);
  EXPECT_EQ(count(HandClass::FullHouse), 3'744);
  EXPECT_EQ(count(HandClass::FourOfAKind), 624);
  // 13 starts in four suits make 52, and the four royal flushes are counted separately.
  EXPECT_EQ(count(HandClass::StraightFlush), 48);
  EXPECT_EQ(count(HandClass::RoyalFlush), 4);
}

struct ClassCase {
  std::string_view name;
  std::string_view cards;
  HandClass expected;
};
// GoogleTest finds this by its name and argument type, and then shows the case's name in place of
// its raw bytes.
void PrintTo(const ClassCase& c, std::ostream* os) { *os << c.name; }

class ClassifyHandCase : public ::testing::TestWithParam<ClassCase> {};

// The same five cards in every one of their 120 orders give the same class.
TEST_P(ClassifyHandCase, ClassInEveryOrder) {
  const ClassCase& c = GetParam();
  Hand dealt = MakeHand(c.cards);
  // Must begin in ascending order, since next_permutation stops after the last order and would
  // skip those before the start. The do loop makes sure this first order is tested too.
  std::array<int, kHandSize> order = {1, 2, 3, 4, 5};
  do {
    Hand hand;
    // Order holds positions, not cards: the card dealt at order[p - 1] goes to position p.
    for (int p = 1; p <= kHandSize; ++p) hand.Set(p, dealt.At(order[p - 1]));
    SCOPED_TRACE(::testing::Message() << "order " << order[0] << order[1] << order[2] << order[3] << order[4]);
    EXPECT_EQ(ClassifyHand(hand), c.expected);
  } while (std::next_permutation(order.begin(), order.end()));
}

// Near misses stand beside the runs they resemble. J Q K A 2 is a straight, but 10 J Q K 2 lacks
// the ace and is nothing, or a flush when suited. Only a suited ten to ace is royal; a suited run
// past the ace is a plain straight flush.
constexpr ClassCase kClassCases[] = {
    {"PairOfAces", "AS AH 3D 7C 9S", HandClass::JacksOrBetter},
    {"PairOfJacks", "JS JH 3D 7C 9S", HandClass::JacksOrBetter},
    {"PairOfKings", "KS 2H KD 7C 9S", HandClass::JacksOrBetter},
    {"PairOfTens", "10S 10H 3D 7C 9S", HandClass::LowPair},
    {"PairOfTwos", "2S 2H 3D 7C 9S", HandClass::LowPair},
    {"ThreeJacks", "JS JH JD 7C 9S", HandClass::ThreeOfAKind},
    {"AcesAndKings", "AS AH KD KC 9S", HandClass::TwoPairs},
    {"LowTwoPairs", "2S 2H 3D 3C 9S", HandClass::TwoPairs},
    {"KingsFullOfAces", "KS KH KD AC AS", HandClass::FullHouse},
    {"TwosFullOfThrees", "2S 2H 2D 3C 3S", HandClass::FullHouse},
    {"FourAcesAndKing", "AS AH AD AC KS", HandClass::FourOfAKind},
    {"FourTwos", "2S 2H 2D 2C 9S", HandClass::FourOfAKind},
    {"AceLowStraight", "AS 2H 3D 4C 5S", HandClass::Straight},
    {"AceLowStraightFlush", "AH 2H 3H 4H 5H", HandClass::StraightFlush},
    {"MiddleStraight", "5S 6H 7D 8C 9S", HandClass::Straight},
    {"NineToKing", "9S 10H JD QC KS", HandClass::Straight},
    {"AceHighStraight", "10S JH QD KC AS", HandClass::Straight},
    {"RoyalFlush", "10C JC QC KC AC", HandClass::RoyalFlush},
    {"KingHighStraightFlush", "9D 10D JD QD KD", HandClass::StraightFlush},
    {"JackToTwo", "JS QH KD AC 2S", HandClass::Straight},
    {"QueenToThree", "QS KH AD 2C 3S", HandClass::Straight},
    {"KingToFour", "KS AH 2D 3C 4S", HandClass::Straight},
    {"JackToTwoSuited", "JS QS KS AS 2S", HandClass::StraightFlush},
    {"QueenToThreeSuited", "QH KH AH 2H 3H", HandClass::StraightFlush},
    {"KingToFourSuited", "KD AD 2D 3D 4D", HandClass::StraightFlush},
    {"NineJackQueenKingAce", "9S JH QD KC AS", HandClass::Nothing},
    {"NineJackQueenKingAceSuited", "9S JS QS KS AS", HandClass::Flush},
    {"TenJackQueenKingTwo", "10S JH QD KC 2S", HandClass::Nothing},
    {"TenJackQueenKingTwoSuited", "10H JH QH KH 2H", HandClass::Flush},
    {"AceTwoThreeFourSix", "AS 2H 3D 4C 6S", HandClass::Nothing},
    {"FlushNotInSequence", "2C 5C 9C JC KC", HandClass::Flush},
    {"NothingHigh", "2S 5H 9D JC KS", HandClass::Nothing},
};
// The generator must return a std::string, so the string_view is converted; the names must be
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Hands, ClassifyHandCase, ::testing::ValuesIn(kClassCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace kestrine::poker
