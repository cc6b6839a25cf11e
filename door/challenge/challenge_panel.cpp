#include "door/challenge/challenge_panel.h"

#include "common/ascii.h"
#include "door/players/player_record.h"

namespace kestrine::challenge {

void WriteAt(terminal::Terminal& terminal, int column, int row, std::string_view text) {
  terminal.MoveCursor(column, row);
  terminal.WriteText(text);
}

void RestoreRow12(terminal::Terminal& terminal, std::string_view before, std::string_view after) {
  std::string text(before);
  text.append(39, '\xB0');
  text += after;
  WriteAt(terminal, 27, 12, text);
}

int FindTypedName(const players::PlayerTable& table, std::string_view entry) {
  std::string key = AsciiUpper(entry);
  if (key.size() < players::kPlayerNameLength) key.resize(players::kPlayerNameLength, '\0');
  for (int index = 1; index <= table.count(); ++index) {
    if (AsciiUpper(table.At(index).name.Text()) == key) return index;
  }
  return 0;
}

std::string AskForName(terminal::Terminal& terminal, std::string_view question) {
  WriteAt(terminal, 32, 3, question);
  WriteAt(terminal, 40, 4, "-  >                                 ");
  terminal.MoveCursor(45, 4);
  return terminal.ReadLine(36);
}

}  // namespace kestrine::challenge
