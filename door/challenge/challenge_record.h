#pragma once
// One challenge between two players as the challenge file holds it: 13 bytes, little-endian.
// The status stays the byte the file holds, so that one that is no status is written back as
// it was; ChallengeStatus says what it means.
#include <array>
#include <cstddef>
#include <cstdint>

#include "common/real48.h"
#include "door/challenge/challenge_status.h"

namespace kestrine::challenge {

// The status of a challenge just issued: waiting, seen by nobody.
inline constexpr uint8_t OutcomeWaiting =
    ChallengeStatus(ChallengeOutcome::Waiting, ChallengeStage::New).Encode();

inline constexpr std::size_t kChallengeRecordSize = 13;
using ChallengeRecordBytes = std::array<uint8_t, kChallengeRecordSize>;

struct ChallengeRecord {
  int16_t challengee = 0;  // the challenged player's number
  int16_t challenger = 0;  // the issuing player's number
  Real48 stake;
  uint8_t challengerPoints = 0;
  uint8_t challengeePoints = 0;
  uint8_t status = 0;
};

// Field offsets within the 13 bytes.
inline constexpr std::size_t kChallengeeOffset = 0;
inline constexpr std::size_t kChallengerOffset = 2;
inline constexpr std::size_t kStakeOffset = 4;
inline constexpr std::size_t kChallengerPointsOffset = 10;
inline constexpr std::size_t kChallengeePointsOffset = 11;
inline constexpr std::size_t kStatusOffset = 12;
static_assert(kStakeOffset + 6 == kChallengerPointsOffset);
static_assert(kStatusOffset + 1 == kChallengeRecordSize);

ChallengeRecord DecodeChallengeRecord(const uint8_t* bytes);
ChallengeRecordBytes EncodeChallengeRecord(const ChallengeRecord& record);

// Waiting for the player: he is the challengee and has not answered (status 9 or 19).
bool IsWaitingFor(const ChallengeRecord& record, int16_t playerNumber);

// The same challenge as one read earlier, still waiting for its challengee: no other node has
// answered it.
bool StillWaiting(const ChallengeRecord& onFile, const ChallengeRecord& asRead);

}  // namespace kestrine::challenge
