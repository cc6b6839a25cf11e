#pragma once
// KESTPLAY.DAT: what each player is in the middle of, where the next call finds it when a
// kill (which no door can answer) cut the last one short: a money hand dealt and not yet
// settled, or the five hands of a contest. One slot a player, at his number; kept only when
// the sysop has a cut-short play settled (HangUp = settles). Beside the player file's real
// location, where every node that shares the files finds it.
#include <array>
#include <cstdint>
#include <filesystem>

#include "common/file_journal.h"
#include "common/file_system.h"
#include "common/real48.h"
#include "door/challenge/challenge_record.h"
#include "door/poker/card.h"

namespace kestrine::challenge {

inline constexpr const char* kPlaysFileName = "KESTPLAY.DAT";
inline constexpr std::size_t kPlaySize = 32;

enum class PlayKind : uint8_t {
  None = 0,
  MoneyHand = 1,
  ChallengerContest = 2,  // the challenger's five hands, before the challenge is issued
  ChallengeeContest = 3,  // the challengee's five hands, before the challenge is settled
};

struct PlayInProgress {
  PlayKind kind = PlayKind::None;
  // A money hand: the player's handsPlayed with the hand counted (a save that has the hand
  // holds at least as many), its bet and its five cards as dealt, then as drawn.
  uint16_t handNumber = 0;
  Real48 bet;
  std::array<poker::CardFace, poker::kHandSize> cards{};
  // A contest: the challenge to issue, its challenger's points the ones scored so far; or
  // the challenge as the challengee accepted it, with the points he has scored so far.
  ChallengeRecord challenge;
  uint8_t points = 0;
  uint8_t hands = 0;  // a contest's hands played so far
};

std::filesystem::path PlaysPath(FileSystem& files, const std::filesystem::path& dataDir);

// The slot's write, for a step that writes it with the files it settles (the file must be
// there: every writer of a slot made it first).
StepWrite PlayWrite(const std::filesystem::path& plays, int16_t player, const PlayInProgress& play);

// Puts the play in the player's slot, the file made when it is not there. Under the files'
// lock; a kill afterwards leaves it for the next call.
Status WritePlay(FileSystem& files, const std::filesystem::path& dataDir, int16_t player, const PlayInProgress& play);

// The player's slot: None when there is no file or no slot for him yet.
Result<PlayInProgress> ReadPlay(FileSystem& files, const std::filesystem::path& dataDir, int16_t player);

}  // namespace kestrine::challenge
