#pragma once
// A challenge record in words: who, for how much, and where it stands.
#include <string>

#include "door/challenge/challenge_record.h"
#include "door/players/player_table.h"

namespace kestrine::admin {

// The stage of a status byte as a sysop reads it ("waiting for the challengee's answer",
// "challenger won, seen by both: finished", ...); a byte that is no status says so.
std::string StageInWords(uint8_t status);

// The stake a record still holds: a waiting challenge's, which goes back to the challenger
// if the challenge is removed; every other stake has been paid out already.
bool HoldsStake(const challenge::ChallengeRecord& record);

// The name of the player a challenge names by number, or a stand-in when nobody carries it.
std::string NameOfNumber(const players::PlayerTable& table, int16_t number);

}  // namespace kestrine::admin
