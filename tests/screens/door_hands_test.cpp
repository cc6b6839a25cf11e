// Hands for money in the real door program on a real pseudo-terminal line: the caller deals,
// holds and drops with the real keys, reads each result off his screen, and after the call the
// player file holds the bank those results add up to.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "common/real48.h"
#include "door/players/player_record.h"
#include "door/poker/card.h"
#include "door/poker/hand_class.h"
#include "door/screens/hold_step.h"
#include "door/poker/pay_table.h"
#include "tests/screens/poker_rig.h"
#include "tests/support/door_hands.h"
#include "tests/support/door_line.h"
#include "door/screens/hand_messages.h"

namespace kestrine::poker {
namespace {

// The screens that draw the game.
using namespace kestrine::screens;

using kestrine::testing::AtResultPrompt;
using kestrine::testing::BankShown;
using kestrine::testing::CallerKind;
using kestrine::testing::CallerScreen;
using kestrine::testing::ClassShown;
using kestrine::testing::DoorLine;
using kestrine::testing::HoldPlayer;
using kestrine::testing::ResultShown;

constexpr double kStartingMoney = 500;  // the sample configuration's
constexpr double kBet = 10;
const std::string kLightBarOnDealHand = "\x1b[31;1;42m\x1b[36mD";

// A card's whole picture in its slot, rows 15 to 21: two different cards never look alike.
std::string CardIn(const CallerScreen& screen, int position) {
  std::string picture;
  for (int row = kCardTopRow; row < kCardTopRow + 7; ++row) picture += screen.Text(SlotColumn(position), row, 11) + "\n";
  return picture;
}

std::array<std::string, kHandSize> CardsOn(const CallerScreen& screen) {
  std::array<std::string, kHandSize> cards;
  for (int p = 1; p <= kHandSize; ++p) cards[static_cast<std::size_t>(p - 1)] = CardIn(screen, p);
  return cards;
}

TEST(DoorHands, ACallerDealsHoldsAndDropsAndTheSavedBankMatchesTheSettledHands) {
  kestrine::testing::BbsDirectory bbs;
  bbs.SetCaller("HAND", "PLAYER", 60);
  DoorLine door(bbs.path());
  ASSERT_TRUE(SignOnToMainMenu(door, CallerKind::New, "10\r"));
  ASSERT_EQ(BankShown(door.screen()), kStartingMoney);

  // Each hand's keys at the hold step: drop the first and third; hold all; drop all, going
  // left round from the first; drop the second, and the third dropped and taken back; the
  // fourth, reached leftwards.
  const std::vector<std::string_view> holdKeys = {" RR ", "", " L L L L ", "R R  ", "LL "};
  double bank = kStartingMoney;
  int wins = 0;
  for (std::size_t hand = 0; hand < holdKeys.size(); ++hand) {
    SCOPED_TRACE("hand " + std::to_string(hand + 1) + ", keys \"" + std::string(holdKeys[hand]) + "\"");
    door.Send("D");
    HoldPlayer player(door);
    ASSERT_TRUE(door.ReadUntil(player.MarkerUnderCursor())) << "the hold step begins";
    const std::array<std::string, kHandSize> dealt = CardsOn(door.screen());
    ASSERT_TRUE(player.Play(holdKeys[hand]));
    door.Send("\r");
    ASSERT_TRUE(door.ReadUntil(AtResultPrompt, "the hand's result and its Enter prompt"));

    const CallerScreen& screen = door.screen();
    const std::array<std::string, kHandSize> drawn = CardsOn(screen);
    for (int p = 1; p <= kHandSize; ++p) {
      const auto i = static_cast<std::size_t>(p - 1);
      if (player.Dropped(p)) {
        EXPECT_NE(drawn[i], dealt[i]) << "position " << p << " was dropped";
      } else {
        EXPECT_EQ(drawn[i], dealt[i]) << "position " << p << " was held";
      }
    }
    const std::optional<HandClass> handClass = ClassShown(screen);
    ASSERT_TRUE(handClass.has_value()) << screen.Dump();
    const double amount = *ResultShown(screen);
    EXPECT_EQ(amount, kBet * MoneyMultiplier(*handClass).Value()) << screen.Dump();
    bank = std::max(10.0, bank + amount);
    if (amount > 0) ++wins;

    door.Send("\r");
    ASSERT_TRUE(door.ReadUntil(kLightBarOnDealHand)) << "back in the main menu";
    EXPECT_EQ(BankShown(door.screen()), bank);
    EXPECT_EQ(door.screen().Text(27, 12, 3), "░░░");
  }

  ASSERT_TRUE(QuitFromMainMenu(door));
  EXPECT_EQ(door.WaitForExit(), 0);

  const std::string saved = bbs.Read("KESTUSER.DAT");
  ASSERT_EQ(saved.size(), players::kPlayerRecordSize);
  const players::PlayerRecord record = players::DecodePlayerRecord(reinterpret_cast<const uint8_t*>(saved.data()));
  EXPECT_EQ(Real48::FromBytes(reinterpret_cast<const uint8_t*>(saved.data()) + players::kBankOffset),
            Real48::FromDouble(bank));
  // A new player starts with one hand played and one won.
  EXPECT_EQ(record.handsPlayed, 1 + holdKeys.size());
  EXPECT_EQ(record.handsWon, 1 + wins);
}

}  // namespace
}  // namespace kestrine::poker
