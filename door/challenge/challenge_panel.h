#pragma once
// Pieces the challenge screens share: row 12's shading after a prompt and the typed-name
// lookup.
#include <string>
#include <string_view>

#include "door/players/player_table.h"
#include "door/terminal/terminal.h"

namespace kestrine::challenge {

// MoveCursor, then WriteText.
void WriteAt(terminal::Terminal& terminal, int column, int row, std::string_view text);

// The 39 shading characters of row 12 from column 27, which a prompt there covered, between
// the colours that open them and the text that follows them.
void RestoreRow12(terminal::Terminal& terminal, std::string_view before, std::string_view after = "");

// The first of entries 1 to count whose name, upper-cased, equals the typed entry upper-cased
// and filled with zero bytes to the name's 36 characters; 0 when none does. A part of a
// name therefore finds nobody.
int FindTypedName(const players::PlayerTable& table, std::string_view entry);

// The prompt for a player's name in the right panel: the question at (32, 3), the entry
// field at (40, 4), the line read at (45, 4).
std::string AskForName(terminal::Terminal& terminal, std::string_view question);

}  // namespace kestrine::challenge
