#pragma once
// A poker table on the door rig: the pictures built and the deck stacked in a known order,
// so a test knows which card each deal brings.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>

#include "door/poker/deck.h"
#include "door/poker/table.h"
#include "tests/poker/poker_text.h"
#include "tests/support/door_rig.h"

namespace kestrine::poker::testing {

using kestrine::testing::DoorRig;
using kestrine::testing::Mode;

// Positions the cursor the way MoveCursor writes it.
inline std::string CursorTo(int column, int row) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

template <Mode kMode>
class PokerRigTest : public ::testing::Test {
 protected:
  PokerRigTest() : rig(kMode) {}

  // The given cards from `from` on (1-based), the other cards behind them in ascending order.
  void StackDeck(std::initializer_list<std::string_view> cards, int from = 1) {
    Deck& deck = table.deck;
    int index = 0;
    for (int card = 1; card <= kCardsInDeck; ++card) deck.cards[index++] = static_cast<Card>(card);
    int at = from - 1;
    for (std::string_view text : cards) {
      CardFace face = Face(text);
      Card card = EncodeCard(face.rank, face.suit);
      auto found = std::find(deck.cards.begin(), deck.cards.end(), card);
      std::iter_swap(found, deck.cards.begin() + at++);
    }
    deck.next = static_cast<int16_t>(from);
    deck.reshuffleNeeded = false;
  }

  DoorRig rig;
  PokerTable table;
};

using RemotePokerTest = PokerRigTest<Mode::Remote>;
using LocalPokerTest = PokerRigTest<Mode::Local>;

}  // namespace kestrine::poker::testing
