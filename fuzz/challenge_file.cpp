// The challenge file from arbitrary bytes: its records decoded and encoded, their status bytes
// looked at as the results list does, and the rewrite at the end of a call.
#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "door/challenge/challenge_file.h"
#include "door/challenge/challenge_record.h"
#include "door/challenge/challenge_status.h"
#include "fuzz/property.h"
#include "fuzz/targets.h"

namespace kestrine::fuzz {
namespace {

using challenge::ChallengeStatus;
using challenge::kChallengeRecordSize;

// The end of a call keeps every record up to this status byte (challenge_status.h).
constexpr uint8_t kLastKeptStatus = 20;

void CheckRecord(const uint8_t* bytes) {
  challenge::ChallengeRecordBytes expected;
  std::copy_n(bytes, kChallengeRecordSize, expected.begin());
  AsReadReal48(expected.data() + challenge::kStakeOffset);
  Require(challenge::EncodeChallengeRecord(challenge::DecodeChallengeRecord(bytes)) == expected,
          "a record does not encode back to its bytes");

  const uint8_t status = bytes[challenge::kStatusOffset];
  const ChallengeStatus decoded = ChallengeStatus::Decode(status);
  Require(decoded.Encode() == status, "a status byte does not encode back as it was");
  Require(decoded.IsFinished() == (status > kLastKeptStatus), "a status is finished on the wrong side of 20");
  // What a look writes back only ever moves a challenge on: never back to an earlier stage,
  // and a finished one stays finished.
  for (const std::optional<ChallengeStatus>& after : {decoded.AfterChallengeeLooks(), decoded.AfterChallengerLooks()}) {
    if (!after) continue;
    Require(after->Encode() >= status, "a look moves a challenge back");
    Require(!decoded.IsFinished() || after->IsFinished(), "a look makes a finished challenge unfinished");
  }
}

}  // namespace

void CheckChallengeFile(Input input) {
  const std::string_view file = AsText(input);
  std::string unfinished;
  for (std::size_t at = 0; at + kChallengeRecordSize <= file.size(); at += kChallengeRecordSize) {
    CheckRecord(input.data() + at);
    if (static_cast<uint8_t>(file[at + challenge::kStatusOffset]) <= kLastKeptStatus) {
      unfinished.append(file.substr(at, kChallengeRecordSize));
    }
  }
  const std::string kept = challenge::UnfinishedChallengeRecords(file);
  Require(kept == unfinished, "the rewrite does not keep exactly the unfinished records, in order");
  Require(challenge::UnfinishedChallengeRecords(kept) == kept, "a rewritten file loses records when rewritten again");
}

}  // namespace kestrine::fuzz

KESTRINE_FUZZ_ENTRY(kestrine::fuzz::CheckChallengeFile)
