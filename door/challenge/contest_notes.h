#pragma once
// A contest in progress noted in the caller's slot of the plays in progress
// (plays_in_progress.h), hand by hand, so that the next call settles it should a kill end this
// one; and the slot cleared by the step that settles the contest.
#include <optional>
#include <vector>

#include "common/file_journal.h"
#include "door/challenge/challenge_context.h"
#include "door/challenge/challenge_hands.h"
#include "door/challenge/plays_in_progress.h"

namespace kestrine::challenge {

class ContestNote {
 public:
  // Notes the contest (its challenge as the kind has it: to issue, or as accepted), under the
  // files' lock; a note that cannot be written is logged, and the contest is played all the
  // same.
  ContestNote(ChallengeContext& context, PlayKind kind, const ChallengeRecord& challenge);
  ContestNote(const ContestNote&) = delete;
  ContestNote& operator=(const ContestNote&) = delete;

  // Notes the points scored after each hand of the progress, from now on; the note must stay
  // where it is while the contest runs.
  void Follow(ContestProgress& progress);
  // The write that clears the slot, for the step that settles the contest; none when nothing
  // was noted.
  std::vector<StepWrite> Clearing() const;
  // Clears the slot at once (the contest was not settled and must not be later); logged when
  // it cannot be.
  void Clear();

 private:
  void Update(uint8_t points, int hands);
  void Write();

  ChallengeContext& context_;
  PlayInProgress play_;
  bool noted_ = false;
};

}  // namespace kestrine::challenge
