#include "door/challenge/challenge_record.h"

#include "common/little_endian.h"

namespace kestrine::challenge {

ChallengeRecord DecodeChallengeRecord(const uint8_t* bytes) {
  ChallengeRecord record;
  record.challengee = ReadInt16(bytes + kChallengeeOffset);
  record.challenger = ReadInt16(bytes + kChallengerOffset);
  record.stake = Real48::FromBytes(bytes + kStakeOffset);
  record.challengerPoints = bytes[kChallengerPointsOffset];
  record.challengeePoints = bytes[kChallengeePointsOffset];
  record.status = bytes[kStatusOffset];
  return record;
}

ChallengeRecordBytes EncodeChallengeRecord(const ChallengeRecord& record) {
  ChallengeRecordBytes bytes{};
  WriteInt16(bytes.data() + kChallengeeOffset, record.challengee);
  WriteInt16(bytes.data() + kChallengerOffset, record.challenger);
  record.stake.ToBytes(bytes.data() + kStakeOffset);
  bytes[kChallengerPointsOffset] = record.challengerPoints;
  bytes[kChallengeePointsOffset] = record.challengeePoints;
  bytes[kStatusOffset] = record.status;
  return bytes;
}

bool IsWaitingFor(const ChallengeRecord& record, int16_t playerNumber) {
  return record.challengee == playerNumber && ChallengeStatus::Decode(record.status).WaitsForChallengee();
}

bool StillWaiting(const ChallengeRecord& onFile, const ChallengeRecord& asRead) {
  return onFile.challengee == asRead.challengee && onFile.challenger == asRead.challenger &&
         onFile.stake == asRead.stake && onFile.challengerPoints == asRead.challengerPoints &&
         IsWaitingFor(onFile, asRead.challengee);
}

}  // namespace kestrine::challenge
