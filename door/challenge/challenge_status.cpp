#include "door/challenge/challenge_status.h"

namespace kestrine::challenge {

namespace {

// The end of a call keeps the records up to this byte.
constexpr uint8_t kLastKeptByte = 20;

}  // namespace

std::optional<ChallengeOutcome> ChallengeStatus::Outcome() const {
  if (!IsValid()) return std::nullopt;
  return static_cast<ChallengeOutcome>(OutcomeDigit());
}

std::optional<ChallengeStage> ChallengeStatus::Stage() const {
  if (!IsValid()) return std::nullopt;
  return static_cast<ChallengeStage>(StageDigit());
}

bool ChallengeStatus::SeenByChallengee() const {
  const std::optional<ChallengeStage> stage = Stage();
  return stage.has_value() && *stage != ChallengeStage::New;
}

bool ChallengeStatus::SeenByChallenger() const { return Stage() == ChallengeStage::SeenByBoth; }

bool ChallengeStatus::IsFinished() const { return byte_ > kLastKeptByte; }

bool ChallengeStatus::WaitsForChallengee() const {
  return Outcome() == ChallengeOutcome::Waiting && !SeenByChallenger();
}

std::optional<ChallengeOutcome> ChallengeStatus::AsChallengeeSees() const { return Outcome(); }

std::optional<ChallengeOutcome> ChallengeStatus::AsChallengerSees() const {
  if (const std::optional<ChallengeOutcome> outcome = Outcome()) {
    if (*outcome == ChallengeOutcome::ChallengeeWon) return ChallengeOutcome::ChallengeeLost;
    if (*outcome == ChallengeOutcome::ChallengeeLost) return ChallengeOutcome::ChallengeeWon;
    return outcome;
  }
  // 35 to 39 have always shown the outcome of their last digit, won and lost as the
  // challengee has them.
  if (byte_ >= 35 && byte_ <= 39) return static_cast<ChallengeOutcome>(OutcomeDigit());
  return std::nullopt;
}

std::optional<ChallengeStatus> ChallengeStatus::AfterChallengeeLooks() const {
  // Any byte below 10 gets his mark, a status or not.
  if (byte_ < kStageStep) return Decode(static_cast<uint8_t>(byte_ + kStageStep));
  return std::nullopt;
}

std::optional<ChallengeStatus> ChallengeStatus::AfterChallengerLooks() const {
  if (const std::optional<ChallengeOutcome> outcome = Outcome()) {
    // He finishes only what the challengee has seen; a waiting challenge is not his to end.
    if (*outcome == ChallengeOutcome::Waiting || !SeenByChallengee()) return std::nullopt;
    // One already finished is written back as it is.
    return ChallengeStatus(*outcome, ChallengeStage::SeenByBoth);
  }
  // The other bytes as the list has always treated them: 11 to 14 get his mark as a status
  // seen by the challengee would, 20 becomes 30, anything above 20 is written back as it is,
  // and 0 to 4 and 10 are left alone.
  if ((byte_ >= 11 && byte_ <= 14) || byte_ == kLastKeptByte) {
    return Decode(static_cast<uint8_t>(byte_ + kStageStep));
  }
  if (byte_ > kLastKeptByte) return *this;
  return std::nullopt;
}

}  // namespace kestrine::challenge
