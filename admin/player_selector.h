#pragma once
// Which player a sysop means: "#N" is the player numbered N; anything else is a name. A name
// is looked for as the door stores it (the characters, then zero bytes to 36, compared in
// full: players::HasName), so a name in the stored letter case always finds its player;
// failing that, letter case is ignored as the door's own name prompts ignore it, as long as
// only one player matches that way. A name is typed in UTF-8 and stored in code page 437.
#include <string>
#include <string_view>

#include "door/players/player_table.h"

namespace kestrine::admin {

struct Selection {
  int index = 0;    // the table entry, 1 to count; 0 when none
  std::string why;  // when none: what to tell the sysop
};

Selection SelectPlayer(const players::PlayerTable& table, std::string_view typed);

}  // namespace kestrine::admin
