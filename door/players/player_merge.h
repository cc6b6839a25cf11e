#pragma once
// Several nodes play at once, each with the player file as it read it. A save applies what
// this call changed to the file as it is now, so that it never throws away what another
// node saved meanwhile.
#include <cstdint>
#include <vector>

#include "door/players/player_record.h"

namespace kestrine::players {

// Records are told apart by number, which each is given once when it is added.
//   onDisk:  the file as it is now
//   base:    the records as this call last read or wrote them
//   mine:    the call's records, its changes made
// The caller's own record (callerNumber) gets his bank, counters and challenge earnings as
// differences from base, the larger largest win and loss, and his minutes and date as the
// call set them. Every other record gets only the bank and challenge earnings this call
// moved (challenges pay other players); the rest stays as the disk has it. A field that no
// other node changed is simply this call's value, so a lone node writes what it holds.
// The result keeps mine's order, followed by the records on disk that the call never saw
// (added by other nodes) in file order; a record of mine that neither base nor the disk
// holds is new and kept. A record of base the disk no longer holds is not brought back.
std::vector<PlayerRecord> MergePlayers(const std::vector<PlayerRecord>& onDisk, const std::vector<PlayerRecord>& base,
                                       const std::vector<PlayerRecord>& mine, int16_t callerNumber);

// One more than the highest number in the records (1 for none): a new player's number,
// never one a player holds, however the file was edited.
int NextPlayerNumber(const std::vector<PlayerRecord>& records);

}  // namespace kestrine::players
