#pragma once
// The caller's side of hands for money on the real door (tests/support/door_line.h): what the
// status panel and a hand's result line show, the hold step's keys, and whole hands played
// from the main menu with what they showed the caller counted up.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "door/poker/card.h"
#include "door/poker/hand_class.h"
#include "door/screens/hold_step.h"
#include "tests/support/door_line.h"

namespace kestrine::testing {

// The bank on the status panel (column 14, row 7), commas and blanks left out.
double BankShown(const CallerScreen& screen);
// The minutes left on the status panel; no value when none stand there.
std::optional<int> MinutesShown(const CallerScreen& screen);
// The amount a result line at column 27, row 12 names (0 for break even); no value when none
// stands there.
std::optional<double> ResultShown(const CallerScreen& screen);
// A hand's result stands under the cards with its Enter prompt.
bool AtResultPrompt(const CallerScreen& screen);
// The class the message line names (the longest class text standing at column 32, row 23).
std::optional<poker::HandClass> ClassShown(const CallerScreen& screen);

// The caller's side of the hold step. Keys: ' ' flips the card under the hold cursor, 'R' and
// 'L' send the caller's right and left arrows. Each key waits for the marker it redraws, since
// the door throws away whatever else is waiting behind an arrow.
class HoldPlayer {
 public:
  explicit HoldPlayer(DoorLine& door) : door_(door) {}

  ::testing::AssertionResult Play(std::string_view keys);
  bool Dropped(int position) const { return marks_[Index(position)] == screens::HoldMark::Drop; }
  std::string MarkerUnderCursor() const;

 private:
  static std::size_t Index(int position) { return static_cast<std::size_t>(position - 1); }
  DoorLine& door_;
  int cursor_ = 1;
  std::array<screens::HoldMark, poker::kHandSize> marks_{screens::HoldMark::Hold, screens::HoldMark::Hold,
                                                         screens::HoldMark::Hold, screens::HoldMark::Hold,
                                                         screens::HoldMark::Hold};
};

// What a caller's screen has shown him of his hands in one call: all a test needs to know what
// the call must store for him.
struct HandsSeen {
  int dealt = 0;  // hands that reached the hold step (the door counts a hand when it deals it)
  int won = 0;    // results that paid more than the bet back
  double largestWin = 0;
  double largestLoss = 0;
  double net = 0;  // the results added up
  // The status panel's bank and minutes at the last main menu, and a result settled since.
  double bank = 0;
  int minutes = 0;
  double unshownResult = 0;
  // The bank the call holds for him now.
  double Bank() const { return bank + unshownResult; }
};

// Reads the status panel into seen: done at the main menu.
void ReadStatusPanel(const CallerScreen& screen, HandsSeen& seen);

// Where a hand stops.
enum class HandEnd {
  Whole,     // back at the main menu, the panel read
  AtHold,    // dealt, at the hold step
  AtResult,  // settled, at the result's Enter prompt
};

// From the main menu: deals a hand (D), plays the hold keys (as HoldPlayer takes them), draws
// with Enter and takes the result, counting it all in seen, up to where the hand stops.
::testing::AssertionResult PlayMoneyHand(DoorLine& door, std::string_view holdKeys, HandsSeen& seen,
                                         HandEnd end = HandEnd::Whole);

}  // namespace kestrine::testing
