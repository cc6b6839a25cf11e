#pragma once
// The ranking screens of the right-hand panel (columns 32 to 78, rows 2 to 10): Top Winners,
// Near Ranks and a player's statistics. They show the order the last sort left.
#include "common/real48.h"
#include "door/players/player_stats.h"
#include "door/players/player_table.h"
#include "door/terminal/terminal.h"

namespace kestrine::screens {

// The richest nine players (fewer when there are fewer), then the prompt at (27, 12) and the
// row's shading restored. The caller redraws its menu title.
void ShowTopWinners(terminal::Terminal& terminal, const players::PlayerTable& table);

// At most nine places around the current entry, then the prompt and the shading as above.
void ShowNearRanks(terminal::Terminal& terminal, const players::PlayerTable& table);

// A player's statistics, with his winning-average place and his bank place. No prompt.
void ShowYourStats(terminal::Terminal& terminal, const players::PlayerStats& stats);

// Fixed notation with three decimals, halves away from zero (1.000, 0.475).
std::string ThreeDecimalText(Real48 value);

}  // namespace kestrine::screens
