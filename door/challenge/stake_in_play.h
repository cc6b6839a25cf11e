#pragma once
// A challenger's stake while his five hands are played: it has left his bank, and goes back
// unless the challenge is committed to the file. However the contest ends (an end of the
// call unwinding through it included), the stake is never lost.
#include "common/real48.h"
#include "door/players/player_table.h"

namespace kestrine::challenge {

class StakeInPlay {
 public:
  // Takes the stake from the table's current player (the caller).
  StakeInPlay(players::PlayerTable& table, Real48 stake) : table_(table), stake_(stake) {
    table_.Current().bank -= stake_;
  }
  StakeInPlay(const StakeInPlay&) = delete;
  StakeInPlay& operator=(const StakeInPlay&) = delete;
  // The table may have been sorted meanwhile: the caller is its current entry again by then.
  ~StakeInPlay() { GiveBack(); }

  // A record holds the stake now.
  void Commit() { held_ = false; }
  void GiveBack() {
    if (!held_) return;
    table_.Current().bank += stake_;
    held_ = false;
  }

 private:
  players::PlayerTable& table_;
  Real48 stake_;
  bool held_ = true;
};

}  // namespace kestrine::challenge
