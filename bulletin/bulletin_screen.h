#pragma once
// The score bulletin as one screen of the door: the richest players and the best winning
// averages, framed and coloured as the door's own panels are, drawn as ANSI text through the
// door's interpreter into its 80 by 25 screen model. Every bulletin file is made from that model.
#include <string_view>

#include "common/clock.h"
#include "door/players/player_table.h"
#include "door/terminal/screen_model.h"

namespace kestrine::bulletin {

// Both lists on one screen hold at most this many places each; a larger top is taken as
// this (a bulletin menu shows one screen, and a second page would only scroll the first away).
inline constexpr int kMostShown = 10;

// The top places of both lists (top below 1 is taken as 1). Players ranked by bank are all
// the table's players; by winning average only those who have played minHands hands or more,
// and never one who has played none (who has no average). Every new record starts with one
// hand played and one won, which would put each newcomer first; the list then says how many
// hands it asks for. Equal keys share a place, as in 1, 2, 2, 4; the order among them is the
// door's own sort's.
terminal::ScreenModel DrawBulletinScreen(const players::PlayerTable& players, int top, int minHands,
                                         std::string_view bbsName, const DateTime& when);

}  // namespace kestrine::bulletin
