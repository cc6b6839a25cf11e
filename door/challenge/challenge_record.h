#pragma once
// One challenge between two players as the challenge file holds it: 13 bytes, little-endian.
// The status stays the byte the file holds, so that one that is no status is written back as
// it was; ChallengeStatus says what it means.
#include <array>
#include <cstddef>
#include <cstdint>

#include "common/real48.h"
#include "common/record_layout.h"
#include "door/challenge/challenge_status.h"

namespace kestrine::challenge {

// The status of a challenge just issued: waiting, seen by nobody.
inline constexpr uint8_t OutcomeWaiting =
    ChallengeStatus(ChallengeOutcome::Waiting, ChallengeStage::New).Encode();

struct ChallengeRecord {
  int16_t challengee = 0;  // the challenged player's number
  int16_t challenger = 0;  // the issuing player's number
  Real48 stake;
  uint8_t challengerPoints = 0;
  uint8_t challengeePoints = 0;
  uint8_t status = 0;
};

// The record as the file holds it: these fields in this order, back to back.
using ChallengeRecordLayout =
    RecordLayout<&ChallengeRecord::challengee, &ChallengeRecord::challenger, &ChallengeRecord::stake,
                 &ChallengeRecord::challengerPoints, &ChallengeRecord::challengeePoints, &ChallengeRecord::status>;

inline constexpr std::size_t kChallengeRecordSize = 13;
static_assert(ChallengeRecordLayout::kSize == kChallengeRecordSize);
using ChallengeRecordBytes = std::array<uint8_t, kChallengeRecordSize>;

// Field offsets within the 13 bytes, for the code that reads a field from the bytes alone.
inline constexpr std::size_t kChallengeeOffset = ChallengeRecordLayout::OffsetOf<&ChallengeRecord::challengee>();
inline constexpr std::size_t kChallengerOffset = ChallengeRecordLayout::OffsetOf<&ChallengeRecord::challenger>();
inline constexpr std::size_t kStakeOffset = ChallengeRecordLayout::OffsetOf<&ChallengeRecord::stake>();
inline constexpr std::size_t kChallengerPointsOffset =
    ChallengeRecordLayout::OffsetOf<&ChallengeRecord::challengerPoints>();
inline constexpr std::size_t kChallengeePointsOffset =
    ChallengeRecordLayout::OffsetOf<&ChallengeRecord::challengeePoints>();
inline constexpr std::size_t kStatusOffset = ChallengeRecordLayout::OffsetOf<&ChallengeRecord::status>();

ChallengeRecord DecodeChallengeRecord(const uint8_t* bytes);
ChallengeRecordBytes EncodeChallengeRecord(const ChallengeRecord& record);

// Waiting for the player: he is the challengee and has not answered (status 9 or 19).
bool IsWaitingFor(const ChallengeRecord& record, int16_t playerNumber);

// The same challenge as one read earlier, still waiting for its challengee: no other node has
// answered it.
bool StillWaiting(const ChallengeRecord& onFile, const ChallengeRecord& asRead);

}  // namespace kestrine::challenge
