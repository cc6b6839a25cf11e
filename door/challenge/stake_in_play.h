#pragma once
// A challenger's stake while his five hands are played: it has left his bank, and goes back
// unless the challenge is committed to the file. However the contest ends (an end of the
// call unwinding through it included), the stake is never lost.
#include "common/real48.h"
#include "door/players/player_table.h"

namespace kestrine::challenge {

class StakeInPlay {
 public:
  // Takes the stake from the table's current player (the caller), and counts it in inPlay
  // (when given) until a record holds it or it goes back.
  StakeInPlay(players::PlayerTable& table, Real48 stake, Real48* inPlay = nullptr)
      : table_(table), stake_(stake), inPlay_(inPlay) {
    table_.Current().bank -= stake_;
    if (inPlay_ != nullptr) *inPlay_ += stake_;
  }
  StakeInPlay(const StakeInPlay&) = delete;
  StakeInPlay& operator=(const StakeInPlay&) = delete;
  // The table may have been sorted meanwhile: the caller is its current entry again by then.
  ~StakeInPlay() { GiveBack(); }

  // A record holds the stake now.
  void Commit() { Release(); }
  void GiveBack() {
    if (!held_) return;
    table_.Current().bank += stake_;
    Release();
  }

 private:
  void Release() {
    if (held_ && inPlay_ != nullptr) *inPlay_ -= stake_;
    held_ = false;
  }

  players::PlayerTable& table_;
  Real48 stake_;
  Real48* inPlay_;
  bool held_ = true;
};

}  // namespace kestrine::challenge
