/*
 * Tops up a bank that is under the floor, after summing the caller's waiting stakes from the
 * challenge file. The raise changes the record in memory and the log; the player file is not
 * written here.
 */
#include "door/core/keep_the_floor.h"

#include "common/money_text.h"
#include "door/challenge/challenge_file.h"
#include "door/players/bank_limits.h"

namespace kestrine::core {

namespace {

// The stakes the caller has out in challenges that wait for their challengee.
Result<Real48> OwnWaitingStakes(CallState& state) {
  // Held until the function returns, so the whole count is made under one take of the lock.
  const Result<players::FilesLock::Hold> hold = state.filesLock.Take();
  if (!hold.ok()) return hold.status();
  Result<challenge::ChallengeFile> file = challenge::ChallengeFile::Open(state.files, state.dataDir);
  if (!file.ok()) return file.status();
  Real48 stakes;
  challenge::ChallengeRecord record;
  while (file->ReadNext(record)) {
    if (record.challenger == state.callerNumber &&
        challenge::ChallengeStatus::Decode(record.status).WaitsForChallengee()) {
      stakes += record.stake;
    }
  }
  return stakes;
}

}  // namespace

void KeepTheFloor(CallState& state) {
  Real48& bank = state.Caller().bank;
  // A bank at the floor needs no stakes counted, which spares the lock and the read.
  if (bank >= players::BankFloor()) return;
  const Result<Real48> stakes = OwnWaitingStakes(state);
  if (!stakes.ok()) {
    state.log.Write("could not count the stakes waiting (" + stakes.status().Text() + "); the bank is not raised");
    return;
  }
  // Were the floor 1000, a bank of 300 with 500 staked would be raised by 200.
  const Real48 raise = players::RaiseToTheFloor(bank, *stakes + state.stakeInPlay);
  if (raise <= Real48()) return;
  bank += raise;
  state.log.Write("bank raised to the floor of " + TwoDecimalText(players::BankFloor()) + " by " +
                  TwoDecimalText(raise) + " (stakes waiting " + TwoDecimalText(*stakes + state.stakeInPlay) + ")");
}

}  // namespace kestrine::core
