/*
 * Asks for a player's name, finds the table entry that carries it, and tells of a challenge step
 * that could not be saved. The search gives an index into the table, not a player number.
 */
#include "door/challenge/challenge_panel.h"

#include "common/ascii.h"
#include "door/players/player_record.h"
#include "door/screens/menu.h"
#include "door/screens/prompts.h"

namespace kestrine::challenge {

int FindTypedName(const players::PlayerTable& table, std::string_view entry) {
  std::string key = AsciiUpper(entry);
  // "Bob" becomes BOB and 33 zero bytes, so it cannot match the start of "Bobby".
  if (key.size() < players::kPlayerNameLength) key.resize(players::kPlayerNameLength, '\0');
  for (int index = 1; index <= table.count(); ++index) {
    if (AsciiUpper(table.At(index).name.Text()) == key) return index;
  }
  // Entries count from 1, which leaves 0 free to mean no match.
  return 0;
}

std::string AskForName(terminal::Terminal& terminal, std::string_view question) {
  terminal.WriteAt(32, 3, question);
  terminal.WriteAt(40, 4, "-  >                                 ");
  terminal.MoveCursor(45, 4);
  return terminal.ReadLine(static_cast<int>(players::kPlayerNameLength));
}

}  // namespace kestrine::challenge

namespace kestrine::challenge {

void TellStepNotSaved(terminal::Terminal& terminal) {
  screens::ClearMenuPanel(terminal);
  // Too long for one row of the panel: the sentence is cut where it breaks.
  terminal.WriteAt(35, 5, "\x1b[0;1;31mSorry, the challenge could not be saved.");
  terminal.WriteAt(35, 6, "It stands as it was. Please tell the SysOp.");
  screens::PressEnter(terminal, 44, 9);
  // This takes the caller's own box away too; whoever still needs one must draw it again, as
  // MarkSeen does.
  screens::ClearMenuPanel(terminal);
}

}  // namespace kestrine::challenge
