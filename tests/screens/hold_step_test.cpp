/*
 * Drives ChooseHolds with scripted keys and checks which cards were replaced, which markers were
 * drawn and where the deck stands afterwards. HoldFixture stacks the deck, deals and announces the
 * hand; a test then queues its keys and only after that calls ChooseHolds, which reads them until
 * Enter ends the step. The same fixture sits on a remote and a local base, so caller bytes and
 * keyboard scan codes go through the same checks. Expected rebuilds the resulting hand from the
 * dropped positions alone.
 */
#include "door/screens/hold_step.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "door/poker/deck.h"
#include "door/poker/hand_class.h"
#include "tests/screens/poker_rig.h"
#include "door/screens/card_drawing.h"
#include "door/screens/hand_messages.h"

namespace kestrine::poker {
namespace {

// The screens that draw the game.
using namespace kestrine::screens;

using testing::CursorTo;
using testing::MakeHand;

constexpr std::string_view kDealt = "2S 5H 9D JC KS";
// Without its colour sequences this text is 29 cells wide (8 + 8 + 8 + 4 + 1), which is the number
// of blanks the wipe at the end of the step has to write.
constexpr std::string_view kKeyHelp = "\x1b[1;35m<SPACE> \x1b[33mToggles \x1b[35m<ENTER> \x1b[33mDone\x1b[0m ";

// The marker last drawn over a position in what the caller received, or "" when none was.
std::string LastMarker(const std::string& sent, int position) {
  // Finds the last cursor move to the marker's place and cuts out the bytes behind it. The cut is
  // as long as the plain Hold marker, so comparing it with the other markers works only while all
  // of them have the same length in bytes.
  std::string place = CursorTo(HoldMarkerColumn(position), kHoldMarkerRow);
  std::size_t at = sent.rfind(place);
  if (at == std::string::npos) return "";
  return sent.substr(at + place.size(), HoldMarker(HoldMark::Hold, false).size());
}

std::string Marker(HoldMark mark, bool underCursor) { return std::string(HoldMarker(mark, underCursor)); }

// The hand as dealt from a stacked deck and announced, the way a hand begins.
template <typename Base>
class HoldFixture : public Base {
 protected:
  void Deal() {
    // The first five cards make the hand and the other five are the replacements, four aces and a
    // queen. The hand itself is worth nothing, so a changed class can only come from drawn cards.
    this->StackDeck({"2S", "5H", "9D", "JC", "KS", "AH", "AD", "AC", "AS", "QH"});
    DealHand(this->rig.terminal, this->table);
    EvaluateHand(this->rig.terminal, this->table);
  }
  // The cards that replace drops come in deck order from card 6 on.
  Hand Expected(const std::vector<int>& dropped) {
    Hand hand = MakeHand(kDealt);
    Hand replacements = MakeHand("AH AD AC AS QH");
    int next = 1;
    // Replacements are used up in list order, so the positions must be given in ascending order to
    // match the left to right draw. For {2, 4, 5} the hand becomes 2S AH 9D AD AC.
    for (int position : dropped) hand.Set(position, replacements.At(next++));
    return hand;
  }
};

class HoldStepTest : public HoldFixture<testing::RemotePokerTest> {};

TEST_F(HoldStepTest, EnterAtOnceKeepsAllFiveAndRepeatsTheClass) {
  Deal();
  std::size_t dealtBytes = rig.Sent().size();
  rig.line.Send("\r");
  ChooseHolds(rig.terminal, table);

  EXPECT_EQ(table.hand, MakeHand(kDealt));
  EXPECT_EQ(table.deck.next, 6);
  EXPECT_EQ(table.handClass, HandClass::Nothing);
  std::string step = rig.Sent().substr(dealtBytes);
  std::string expected;
  // The expected order is all five plain markers, the key help, the first marker in cursor style,
  // and that marker plain again once Enter takes the cursor away.
  for (int p = 1; p <= 5; ++p) expected += CursorTo(HoldMarkerColumn(p), 13) + Marker(HoldMark::Hold, false);
  expected += CursorTo(42, 9) + std::string(kKeyHelp);
  expected += CursorTo(6, 13) + Marker(HoldMark::Hold, true);
  expected += CursorTo(6, 13) + Marker(HoldMark::Hold, false);
  EXPECT_EQ(step.substr(0, expected.size()), expected);
  // Then the class message again, and the key help wiped.
  EXPECT_NE(step.find("You have NOTHING?!"), std::string::npos);
  EXPECT_TRUE(step.ends_with(CursorTo(42, 9) + std::string(29, ' ')));
  EXPECT_EQ(rig.CallerView().Text(42, 9, 29), std::string(29, ' '));
}

TEST_F(HoldStepTest, DroppingAllFiveReplacesThemLeftToRightFromTheNextCards) {
  Deal();
  // Each blank drops the card under the cursor and each M moves one to the right, so the five
  // blanks fall on positions 1 to 5. Five draws then take deck.next from 6 to 11.
  rig.line.Send(" M M M M \r");
  ChooseHolds(rig.terminal, table);

  EXPECT_EQ(table.hand, Expected({1, 2, 3, 4, 5}));
  EXPECT_EQ(table.deck.next, 11);
  EXPECT_EQ(table.handClass, HandClass::FourOfAKind);
  for (int p = 1; p <= 5; ++p) EXPECT_EQ(LastMarker(rig.Sent(), p), Marker(HoldMark::Drop, false)) << p;
  const auto& screen = rig.CallerView();
  EXPECT_EQ(screen.Text(4, 15, 2), "♥A");
  EXPECT_EQ(screen.Text(68, 15, 2), "♥Q");
  EXPECT_EQ(screen.Text(32, 23, 25), "YOU HAVE FOUR OF A KIND!!");
  EXPECT_EQ(screen.Text(6, 13, 6), " DROP ");
}

TEST_F(HoldStepTest, TheMarkerUnderTheCursorShowsTheCurrentMarkInTheCursorStyle) {
  Deal();
  std::vector<std::string> seen;
  auto note = [&] {
    // Queues a snapshot between the keys, because ChooseHolds does not return until Enter and the
    // intermediate markers can only be seen while it runs. Each entry joins the latest markers of
    // positions 1 and 2.
    rig.line.AddStep(0, [&] { seen.push_back(LastMarker(rig.Sent(), 1) + "|" + LastMarker(rig.Sent(), 2)); });
  };
  note();
  rig.line.Send(" ");
  note();
  rig.line.Send(" ");
  note();
  rig.line.Send(" M");
  note();
  rig.line.Send("\r");
  ChooseHolds(rig.terminal, table);

  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0], Marker(HoldMark::Hold, true) + "|" + Marker(HoldMark::Hold, false));
  EXPECT_EQ(seen[1], Marker(HoldMark::Drop, true) + "|" + Marker(HoldMark::Hold, false));
  EXPECT_EQ(seen[2], Marker(HoldMark::Hold, true) + "|" + Marker(HoldMark::Hold, false));
  EXPECT_EQ(seen[3], Marker(HoldMark::Drop, false) + "|" + Marker(HoldMark::Hold, true));
  EXPECT_EQ(LastMarker(rig.Sent(), 2), Marker(HoldMark::Hold, false));
  EXPECT_EQ(table.hand, Expected({1}));
}

struct KeyCase {
  std::string_view name;
  std::vector<std::string_view> chunks;  // each sent once the door has waited after the one before
  std::vector<int> dropped;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds only the parameter, since the poker fixture already brings the test base
// class. The leading colons are needed because plain testing means kestrine::testing here.
class HoldKeys : public HoldFixture<testing::RemotePokerTest>, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(HoldKeys, DropTheMarkedCards) {
  Deal();
  // The pause keeps a later chunk from already waiting when an arrow is read, since input waiting
  // behind an arrow is thrown away.
  for (std::string_view chunk : GetParam().chunks) rig.line.Send(chunk, 100);
  ChooseHolds(rig.terminal, table);
  EXPECT_EQ(table.hand, Expected(GetParam().dropped));
}

// The cursor starts on card 1, so "MMMMM" visits 2, 3, 4, 5 and is back on 1. An escape takes the
// next two keys with it: both blanks in "\x1b  " are lost and nothing is dropped, and an Enter in
// the first place is swallowed. An Enter in the second place still ends the step, as the last case
// shows.
const KeyCase kKeyCases[] = {
    {"ToggledTwiceStaysHeld", {"  \r"}, {}},
    {"RightWithM", {"M \r"}, {2}},
    {"RightWithLowerM", {"mm \r"}, {3}},
    {"LeftWithKWrapsToFive", {"K \r"}, {5}},
    {"LeftWithLowerK", {"kk \r"}, {4}},
    {"RightFromFiveWrapsToOne", {"MMMMM \r"}, {1}},
    {"LeftAndBack", {"KM \r"}, {1}},
    {"SeveralCards", {" MM MM \r"}, {1, 3, 5}},
    {"OtherKeysIgnored", {"xH5\t \r"}, {1}},
    {"CallerRightArrow", {"\x1b[C", " \r"}, {2}},
    {"CallerLeftArrowWraps", {"\x1b[D", " \r"}, {5}},
    {"CallerUpArrowDoesNothing", {"\x1b[A", " \r"}, {1}},
    {"LowerCaseArrowLetterDoesNothing", {"\x1b[c", " \r"}, {1}},
    {"EscapeWithOtherKeysDoesNothing", {"\x1bXY", " \r"}, {1}},
    {"EscapeConsumesTwoBlanks", {"\x1b  ", "\r"}, {}},
    {"EscapeTakesEnterAsFirstKey", {"\x1b\r ", "\r"}, {}},
    {"WaitingInputBehindAnArrowIsDiscarded", {"\x1b[C ", "\r"}, {}},
    {"EscapeAnyKeyAndEnterEnds", {" \x1bX\r"}, {1}},
};
INSTANTIATE_TEST_SUITE_P(Keys, HoldKeys, ::testing::ValuesIn(kKeyCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// The sysop's cursor keys: scan codes at the local keyboard, in local mode and typed for a caller.
class LocalHoldStepTest : public HoldFixture<testing::LocalPokerTest> {};

TEST_F(LocalHoldStepTest, CursorKeysAndLettersAtTheLocalKeyboard) {
  Deal();
  // Right reaches card 2, two Lefts go through 1 and wrap to 5, and k steps to 4; each stop is
  // dropped with a blank.
  rig.keyboard.Extended(terminal::kScanRight);
  rig.keyboard.Type(" ");
  rig.keyboard.Extended(terminal::kScanLeft);
  rig.keyboard.Extended(terminal::kScanLeft);
  rig.keyboard.Type(" ");
  rig.keyboard.Type("k");
  rig.keyboard.Type(" ");
  rig.keyboard.Type("\r");
  ChooseHolds(rig.terminal, table);
  EXPECT_EQ(table.hand, Expected({2, 4, 5}));
  // The offset counts from 0, so 53 is column 54, where the marker of card 4 begins (6 + 16 * 3).
  EXPECT_EQ(rig.LocalScreen().RowText(13).substr(53, 6), " DROP ");
}

TEST_F(HoldStepTest, SysopCursorKeysReachTheStepInRemoteMode) {
  Deal();
  rig.keyboard.Extended(terminal::kScanLeft);
  rig.keyboard.Type(" ");
  rig.keyboard.Type("\r");
  ChooseHolds(rig.terminal, table);
  EXPECT_EQ(table.hand, Expected({5}));
}

}  // namespace
}  // namespace kestrine::poker
