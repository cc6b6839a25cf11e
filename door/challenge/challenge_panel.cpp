#include "door/challenge/challenge_panel.h"

#include "door/players/player_record.h"

namespace kestrine::challenge {

void WriteAt(terminal::Terminal& terminal, int column, int row, std::string_view text) {
  terminal.MoveCursor(column, row);
  terminal.WriteText(text);
}

std::string WithoutBlanks(std::string_view text) {
  std::string kept;
  for (char c : text) {
    if (c != ' ') kept += c;
  }
  return kept;
}

std::string UpperCase(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

int FindTypedName(const players::PlayerTable& table, std::string_view entry) {
  std::string key = UpperCase(entry);
  if (key.size() < players::kPlayerNameLength) key.resize(players::kPlayerNameLength, '\0');
  for (int index = 1; index <= table.count(); ++index) {
    if (UpperCase(table.At(index).name.Text()) == key) return index;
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
