/*
 * Keeps the caller's slot in step with the contest he is playing: written at the start, again
 * after each hand, and emptied once it is over.
 */
#include "door/challenge/contest_notes.h"

namespace kestrine::challenge {

ContestNote::ContestNote(ChallengeContext& context, PlayKind kind, const ChallengeRecord& challenge)
    : context_(context) {
  play_.kind = kind;
  play_.challenge = challenge;
  Write();
}

void ContestNote::Follow(ContestProgress& progress) {
  // The callback holds this object's address, so the note must outlive the hands played.
  progress.afterHand = [this](const ContestProgress& now) { Update(now.points, now.hands); };
}

void ContestNote::Update(uint8_t points, int hands) {
  play_.points = points;
  play_.hands = static_cast<uint8_t>(hands);
  // In the challenger's own contest his score is also part of the challenge; in an answer
  // challengerPoints stays the score to beat.
  if (play_.kind == PlayKind::ChallengerContest) play_.challenge.challengerPoints = points;
  Write();
}

void ContestNote::Write() {
  const Result<players::FilesLock::Hold> hold = context_.call.HoldFiles();
  Status written = hold.status();
  if (written.ok()) written = WritePlay(context_.files, context_.dataDir, context_.players.Current().number, play_);
  if (written.ok()) {
    // A failed write leaves the flag as it was, so it still tells whether the slot holds a note.
    noted_ = play_.kind != PlayKind::None;
  } else {
    context_.call.Log("could not note the play in progress (" + written.Text() + ")");
  }
}

std::vector<StepWrite> ContestNote::Clearing() const {
  if (!noted_) return {};
  return {PlayWrite(PlaysPath(context_.files, context_.dataDir), context_.players.Current().number, PlayInProgress{})};
}

void ContestNote::Clear() {
  if (!noted_) return;
  play_ = PlayInProgress{};
  Write();
  // Still set means the clearing failed, and the flag in the context passes that on.
  if (noted_ && context_.playSlotToClear != nullptr) *context_.playSlotToClear = true;
}

}  // namespace kestrine::challenge
