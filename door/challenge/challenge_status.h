#pragma once
// The status byte of a challenge record: an outcome code plus ten times a stage.
//
// A challenge file can hold any byte there. One that is no outcome and stage (0-4, 10-14,
// 20-24, 30-255) is kept as it is: it encodes back to the same byte, has no outcome or stage,
// has been seen by nobody and never waits, and it is finished above 20 like any status. The
// results list treats it as it always has: the looks below say how.
#include <cstdint>
#include <optional>

namespace kestrine::challenge {

// As the challengee has it: won and lost are his.
enum class ChallengeOutcome : uint8_t {
  Tie = 5,
  ChallengeeLost = 6,
  ChallengeeWon = 7,
  Refused = 8,
  Waiting = 9,
};

// Who has seen the outcome.
enum class ChallengeStage : uint8_t {
  New = 0,
  SeenByChallengee = 1,
  SeenByBoth = 2,  // the challenger as well; finished
};

class ChallengeStatus {
 public:
  constexpr ChallengeStatus(ChallengeOutcome outcome, ChallengeStage stage)
      : byte_(static_cast<uint8_t>(static_cast<uint8_t>(outcome) +
                                   kStageStep * static_cast<uint8_t>(stage))) {}

  static constexpr ChallengeStatus Decode(uint8_t byte) { return ChallengeStatus(byte); }
  constexpr uint8_t Encode() const { return byte_; }

  // An outcome code with a stage; false for the bytes above.
  constexpr bool IsValid() const {
    return OutcomeDigit() >= static_cast<uint8_t>(ChallengeOutcome::Tie) &&
           StageDigit() <= static_cast<uint8_t>(ChallengeStage::SeenByBoth);
  }
  // Nothing for a byte that is no status.
  std::optional<ChallengeOutcome> Outcome() const;
  std::optional<ChallengeStage> Stage() const;

  bool SeenByChallengee() const;
  bool SeenByChallenger() const;
  // Dropped at the end of a call: seen by both, or any other byte above 20.
  bool IsFinished() const;
  // The challengee has still to answer it (9 or 19).
  bool WaitsForChallengee() const;

  // The outcome line each side gets in the results list; nothing shows blanks.
  std::optional<ChallengeOutcome> AsChallengeeSees() const;
  std::optional<ChallengeOutcome> AsChallengerSees() const;

  // What the results list writes back when each side looks at the record; nothing when it
  // leaves the record alone. Both look at the byte as it was read, even when the caller is
  // on both sides.
  std::optional<ChallengeStatus> AfterChallengeeLooks() const;
  std::optional<ChallengeStatus> AfterChallengerLooks() const;

  friend constexpr bool operator==(ChallengeStatus, ChallengeStatus) = default;

 private:
  static constexpr uint8_t kStageStep = 10;
  constexpr explicit ChallengeStatus(uint8_t byte) : byte_(byte) {}
  // The two decimal digits of any byte, a status or not.
  constexpr uint8_t OutcomeDigit() const { return byte_ % kStageStep; }
  constexpr uint8_t StageDigit() const { return byte_ / kStageStep; }

  uint8_t byte_;
};

}  // namespace kestrine::challenge
