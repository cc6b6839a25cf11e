/*
 * Plays hands for money through a DoorLine and reads back what the caller's screen shows of them.
 * PlayMoneyHand sends the keys, with a HoldPlayer for the hold step, and adds each result to a
 * HandsSeen. The reading functions take fixed cells of a CallerScreen, so they are right only once
 * the door has drawn that part, which the waits before them ensure. The bank in HandsSeen is
 * refreshed at the main menu; until then a settled result is carried apart from it.
 */
#include "tests/support/door_hands.h"

#include <algorithm>

#include "door/screens/hand_messages.h"
#include "door/screens/screen_places.h"
#include "tests/support/door_challenges.h"

namespace kestrine::testing {

namespace {

const std::string kRightArrow = "\x1b[C";
const std::string kLeftArrow = "\x1b[D";
constexpr std::string_view kWinner = "--- WINNER   $ ";
constexpr std::string_view kLoser = "--- LOSER   $ ";

std::string CursorTo(int column, int row) { return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H"; }

// The text without its colour sequences, as it lands on the screen.
std::string WithoutColours(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\x1b') {
      // Lands on the 'm' that ends the colour sequence, and the loop's own step moves past it.
      // Without an 'm' the rest of the text is dropped.
      i = text.find('m', i);
      if (i == std::string_view::npos) break;
      continue;
    }
    out += text[i];
  }
  return out;
}

}  // namespace

double BankShown(const CallerScreen& screen) {
  std::string text = screen.Text(14, 7, 14);
  // stod stops at a comma, so "1,250" would read as 1 if the commas stayed.
  std::erase_if(text, [](char c) { return c == ',' || c == ' '; });
  return std::stod(text);
}

std::optional<int> MinutesShown(const CallerScreen& screen) {
  const std::string text = screen.Text(screens::kTimeLeftPlace.column, screens::kTimeLeftPlace.row, 12);
  const std::size_t end = text.find(" Min.");
  if (end == std::string::npos || end == 0) return std::nullopt;
  return std::stoi(text.substr(0, end));
}

std::optional<double> ResultShown(const CallerScreen& screen) {
  const std::string line = screen.Text(27, 12, 39);
  if (line.starts_with("-+-+-  BREAK  EVEN  -+-+")) return 0.0;
  for (std::string_view start : {kWinner, kLoser}) {
    if (!line.starts_with(start)) continue;
    const std::size_t end = line.find(" ---", start.size());
    if (end == std::string::npos) return std::nullopt;
    // The number keeps the sign the line prints. PlayMoneyHand adds it to the net as it stands and
    // negates it for the largest loss, so it counts on a loss reading below zero.
    return std::stod(line.substr(start.size(), end - start.size()));
  }
  return std::nullopt;
}

bool AtResultPrompt(const CallerScreen& screen) {
  return screen.Text(45, 9, 23) == "Press Enter to Continue" && ResultShown(screen).has_value();
}

std::optional<poker::HandClass> ClassShown(const CallerScreen& screen) {
  std::optional<poker::HandClass> shown;
  std::size_t longest = 0;
  for (int code = 0; code < poker::kHandClassCount; ++code) {
    const auto handClass = static_cast<poker::HandClass>(code);
    const std::string text = WithoutColours(screens::HandClassText(handClass));
    // A class text that is the beginning of a longer one matches as well, so the longest match
    // decides.
    if (text.size() > longest && screen.Text(32, 23, static_cast<int>(text.size())) == text) {
      shown = handClass;
      longest = text.size();
    }
  }
  return shown;
}

::testing::AssertionResult HoldPlayer::Play(std::string_view keys) {
  for (char key : keys) {
    if (key == ' ') {
      marks_[Index(cursor_)] =
          marks_[Index(cursor_)] == screens::HoldMark::Hold ? screens::HoldMark::Drop : screens::HoldMark::Hold;
      door_.Send(" ");
    } else {
      const bool right = key == 'R';
      // Positions run from 1 to 5 and wrap at both ends: right from 5 gives 5 % 5 + 1 = 1, left
      // from 1 gives (1 + 5 - 2) % 5 + 1 = 5. Any key other than ' ' and 'R' moves left.
      cursor_ = right ? cursor_ % poker::kHandSize + 1 : (cursor_ + poker::kHandSize - 2) % poker::kHandSize + 1;
      door_.Send(right ? kRightArrow : kLeftArrow);
    }
    // marks_ and cursor_ are already changed here, so the marker awaited is the one the door
    // should draw in answer to this key.
    if (auto seen = door_.ReadUntil(MarkerUnderCursor()); !seen) return seen;
  }
  return ::testing::AssertionSuccess();
}

std::string HoldPlayer::MarkerUnderCursor() const {
  return CursorTo(screens::HoldMarkerColumn(cursor_), screens::kHoldMarkerRow) +
         std::string(screens::HoldMarker(marks_[Index(cursor_)], true));
}

void ReadStatusPanel(const CallerScreen& screen, HandsSeen& seen) {
  seen.bank = BankShown(screen);
  seen.minutes = MinutesShown(screen).value_or(-1);
  // The bank just read stands for the call's money again; keeping the result would make Bank()
  // count it twice.
  seen.unshownResult = 0;
}

::testing::AssertionResult PlayMoneyHand(DoorLine& door, std::string_view holdKeys, HandsSeen& seen, HandEnd end) {
  door.Send("D");
  HoldPlayer player(door);
  if (auto held = door.ReadUntil(player.MarkerUnderCursor()); !held) return held;
  ++seen.dealt;
  if (end == HandEnd::AtHold) return ::testing::AssertionSuccess();
  if (auto played = player.Play(holdKeys); !played) return played;
  door.Send("\r");
  if (auto settled = door.ReadUntil(AtResultPrompt, "the hand's result and its Enter prompt"); !settled) return settled;

  const CallerScreen& screen = door.screen();
  // AtResultPrompt holds only when ResultShown has a value, so there is one to take.
  const double amount = *ResultShown(screen);
  const bool lost = screen.Text(27, 12, static_cast<int>(kLoser.size())) == kLoser;
  if (lost) {
    seen.largestLoss = std::max(seen.largestLoss, -amount);
  } else {
    // Break even comes here too: its 0 leaves largestWin as it is and is not counted as won.
    seen.largestWin = std::max(seen.largestWin, amount);
    if (amount > 0) ++seen.won;
  }
  seen.net += amount;
  seen.unshownResult = amount;
  if (end == HandEnd::AtResult) return ::testing::AssertionSuccess();
  door.Send("\r");
  if (auto back = door.ReadUntil(kMainMenuReady); !back) return back;
  ReadStatusPanel(door.screen(), seen);
  return ::testing::AssertionSuccess();
}

}  // namespace kestrine::testing
