#pragma once
// Pieces the challenge screens share: the typed-name lookup and its prompt, and the word of a
// step that could not be saved.
#include <string>
#include <string_view>

#include "door/players/player_table.h"
#include "door/terminal/terminal.h"

namespace kestrine::challenge {

// The first of entries 1 to count whose name, upper-cased, equals the typed entry upper-cased
// and filled with zero bytes to the name's 36 characters; 0 when none does. A part of a
// name therefore finds nobody.
int FindTypedName(const players::PlayerTable& table, std::string_view entry);

// The prompt for a player's name in the right panel: the question at (32, 3), the entry
// field at (40, 4), the line read at (45, 4).
std::string AskForName(terminal::Terminal& terminal, std::string_view question);

// A step of the challenge that could not be saved, told in the right panel in red, then the
// Enter prompt; the panel is left clear.
void TellStepNotSaved(terminal::Terminal& terminal);

}  // namespace kestrine::challenge
