#pragma once
// The calls of the money fault tests, on a BBS of bystanders and two callers: Anna Short
// challenges Bob Short, or Bob answers the challenge Anna has left him, and a kill (kill -9)
// may be planned at one of the call's keys.
#include <chrono>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/door_line.h"

namespace kestrine::testing {

// What the call does: Anna issues ('i'), or Bob answers with y, n or s.
using MoneyAction = char;

enum class KillAt {
  Nowhere,   // the call runs to its end
  AnyKey,    // after any key of the call
  StakeKey,  // after the key that issues, settles, refuses or skips a challenge
  QuitKey,   // after the "Y" that ends the call and saves it
};

struct KillPlan {
  KillAt at = KillAt::Nowhere;
  // How long after the key; at the stake key with onFirstWrite, the kill comes instead the
  // moment the first of the two data files changes.
  std::chrono::microseconds delay{0};
  bool onFirstWrite = false;

  // Plans the kill at the place, keysAhead keys from now, when this plan is for it.
  void Before(DoorLine& door, KillAt place, int keysAhead = 1) const;
  // Sends the key that moves the stake, and kills when the plan is for it.
  void SendStakeKey(DoorLine& door, std::string_view key) const;
};

// Lays out the BBS: bystanders, Anna and Bob with banks far above any stake, bystanders'
// challenges, and for an answer Anna's challenge for Bob with its stake out of her bank.
void LayMoneyBbs(const BbsDirectory& bbs, MoneyAction action, int stake, std::mt19937& random);

// The call for the action, from the ANSI notice to the quit: the drop file names the
// caller (set before the door starts).
void SetMoneyCaller(const BbsDirectory& bbs, MoneyAction action);
::testing::AssertionResult PlayMoneyCall(DoorLine& door, MoneyAction action, int stake, const KillPlan& plan);

// The next call after a crash: Anna signs on and quits, and whatever the killed call left
// half made is finished.
::testing::AssertionResult NextCall(const BbsDirectory& bbs);

}  // namespace kestrine::testing
