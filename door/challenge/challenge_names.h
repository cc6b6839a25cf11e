#pragma once
// Challenges name their players by number; the screens show the name of the table entry that
// carries it.
#include <cstdint>
#include <string>
#include <string_view>

#include "door/players/player_table.h"

namespace kestrine::challenge {

// Shown for a number that no player carries (for example after the player file was replaced).
inline constexpr std::string_view kUnknownPlayerName = "Unknown Player";
// Challenge screens show this many characters of a name.
inline constexpr std::size_t kChallengeNameLength = 20;

// The last of entries 1 to count whose number matches; null when none does.
players::PlayerRecord* FindPlayerByNumber(players::PlayerTable& table, int16_t number);
const players::PlayerRecord* FindPlayerByNumber(const players::PlayerTable& table, int16_t number);

// Adds to the bank and the challenge earnings of every entry 1 to count that carries the
// number; nothing moves when none does.
void CreditPlayer(players::PlayerTable& table, int16_t number, Real48 bank, Real48 earnings);

// The first 20 characters of the player's name, control bytes as blanks and zero bytes kept
// as they are; the stand-in, padded with blanks to the same width, when no player carries
// the number.
std::string ChallengeName(const players::PlayerTable& table, int16_t number);

// The player's whole name as the log writes it (door/core/call_log.h), or "player #n" when no
// player carries the number.
std::string LoggedName(const players::PlayerTable& table, int16_t number);

// The text with every zero byte shown as a blank.
std::string ZerosAsBlanks(std::string_view text);

}  // namespace kestrine::challenge
