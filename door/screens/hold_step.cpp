/*
 * Runs the keyboard loop in which cards are marked Hold or Drop, then replaces the dropped ones.
 * ChooseHolds reads the keys and passes them to a HoldStep, which keeps the five marks and the
 * cursor and redraws a marker at each change. The table is untouched until Enter; then the marked
 * cards are replaced and the hand is evaluated again.
 */
#include "door/screens/hold_step.h"

#include <array>
#include <cstdint>
#include <string>

#include "common/ascii.h"
#include "door/screens/card_drawing.h"
#include "door/screens/hand_messages.h"

namespace kestrine::screens {

namespace {

using poker::kHandSize;

using terminal::kEnter;
using terminal::kEscape;
using terminal::kSpace;
// The local Left and Right keys' scan codes, which are also the letters K and M.
constexpr uint8_t kLeft = terminal::kScanLeft;
constexpr uint8_t kRight = terminal::kScanRight;
static_assert(kLeft == 'K' && kRight == 'M');

constexpr std::string_view kKeyHelp = "\x1b[1;35m<SPACE> \x1b[33mToggles \x1b[35m<ENTER> \x1b[33mDone\x1b[0m ";
constexpr int kKeyHelpColumn = 42, kKeyHelpRow = 9;
// Counts only the visible characters of kKeyHelp, since colour sequences take no column: 8 + 8 + 8
// + 4 + 1 = 29. A change to the text needs this width changed too, or the final blanking misses
// its end.
constexpr int kKeyHelpWidth = 29;

class HoldStep {
 public:
  explicit HoldStep(terminal::Terminal& terminal) : terminal_(terminal) {}

  void DrawAllPlain() {
    for (int position = 1; position <= kHandSize; ++position) Draw(position, false);
  }
  void DrawCursor() { Draw(cursor_, true); }
  void DrawCursorPlain() { Draw(cursor_, false); }

  void Toggle() {
    HoldMark& mark = marks_[cursor_ - 1];
    mark = mark == HoldMark::Hold ? HoldMark::Drop : HoldMark::Hold;
    DrawCursor();
  }

  void Move(int step) {
    // The old marker must be redrawn plain before cursor_ changes, as DrawCursorPlain goes by
    // cursor_.
    DrawCursorPlain();
    // Wraps within 1 to 5. Adding kHandSize keeps the dividend from going negative: from 1 with
    // step -1, (0 - 1 + 5) % 5 + 1 = 5; from 5 with step +1, (4 + 1 + 5) % 5 + 1 = 1.
    cursor_ = (cursor_ - 1 + step + kHandSize) % kHandSize + 1;
    DrawCursor();
  }

  bool Dropped(int position) const { return marks_[position - 1] == HoldMark::Drop; }

 private:
  void Draw(int position, bool underCursor) {
    terminal_.MoveCursor(HoldMarkerColumn(position), kHoldMarkerRow);
    terminal_.WriteText(HoldMarker(marks_[position - 1], underCursor));
  }

  terminal::Terminal& terminal_;
  std::array<HoldMark, kHandSize> marks_{};  // all Hold
  int cursor_ = 1;
};

}  // namespace

std::string_view HoldMarker(HoldMark mark, bool underCursor) {
  if (mark == HoldMark::Hold) return underCursor ? "\x1b[4;9;45m Hold \x1b[0m" : "\x1b[0;1;46m Hold \x1b[0m";
  return underCursor ? "\x1b[2;6;45m DROP \x1b[0m" : "\x1b[6;7;43m DROP \x1b[0m";
}

// Markers stand 16 columns apart, from column 6 for position 1 to column 70 for position 5.
int HoldMarkerColumn(int position) { return 6 + 16 * (position - 1); }

void ChooseHolds(terminal::Terminal& terminal, poker::PokerTable& table) {
  HoldStep step(terminal);
  step.DrawAllPlain();
  terminal.MoveCursor(kKeyHelpColumn, kKeyHelpRow);
  terminal.WriteText(kKeyHelp);
  step.DrawCursor();

  uint8_t lastKey = 0;
  do {
    lastKey = terminal.GetKey();
    switch (AsciiUpper(lastKey)) {
      case kSpace: step.Toggle(); break;
      case kRight: step.Move(+1); break;
      case kLeft: step.Move(-1); break;
      case kEscape: {
        // An arrow may also come as an escape sequence, whose letter tells the direction: C is
        // right, D is left. Other letters change nothing.
        lastKey = terminal.ReadArrowLetter();
        if (lastKey == 'C') step.Move(+1);
        else if (lastKey == 'D') step.Move(-1);
        break;
      }
      default: break;
    }
  } while (lastKey != kEnter);

  step.DrawCursorPlain();
  for (int position = 1; position <= kHandSize; ++position) {
    if (step.Dropped(position)) ReplaceCard(terminal, table, position);
  }
  // Overwrites the class stored for the dealt hand, so that settling goes by the final cards.
  EvaluateHand(terminal, table);
  terminal.MoveCursor(kKeyHelpColumn, kKeyHelpRow);
  terminal.WriteText(std::string(kKeyHelpWidth, ' '));
}

}  // namespace kestrine::screens
