/*
 * Converts a challenge between its fields and its 13 bytes in the file, and tells whether it can
 * still be answered.
 */
#include "door/challenge/challenge_record.h"


namespace kestrine::challenge {

ChallengeRecord DecodeChallengeRecord(const uint8_t* bytes) {
  ChallengeRecord record;
  ChallengeRecordLayout::Decode(bytes, record);
  return record;
}

ChallengeRecordBytes EncodeChallengeRecord(const ChallengeRecord& record) {
  ChallengeRecordBytes bytes{};
  ChallengeRecordLayout::Encode(record, bytes.data());
  return bytes;
}

bool IsWaitingFor(const ChallengeRecord& record, int16_t playerNumber) {
  return record.challengee == playerNumber && ChallengeStatus::Decode(record.status).WaitsForChallengee();
}

// The challengee's points and the exact status are left out of the comparison: a 9 that a look has
// turned into 19 still passes, a 7 does not.
bool StillWaiting(const ChallengeRecord& onFile, const ChallengeRecord& asRead) {
  return onFile.challengee == asRead.challengee && onFile.challenger == asRead.challenger &&
         onFile.stake == asRead.stake && onFile.challengerPoints == asRead.challengerPoints &&
         IsWaitingFor(onFile, asRead.challengee);
}

}  // namespace kestrine::challenge
