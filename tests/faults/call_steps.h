#pragma once
// The caller's way to a screen of a call on the real door, step by step, each step waiting
// for the screen it answers: a test stops at the screen it wants and does its worst there.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/door_line.h"

namespace kestrine::testing {

using Step = std::function<::testing::AssertionResult(DoorLine&)>;
using Steps = std::vector<Step>;

// Types keys (none: just waits), then waits for the text.
Step Key(std::string keys, std::string awaited);
// Types keys, then waits for the hold step of a hand.
Step KeyToHoldStep(std::string keys);
// Plays the five hands of a contest, up to the points.
Step FiveHands();

Steps Then(Steps steps, const Steps& more);
// The steps of whole after the first ones, which done has taken already.
Steps After(const Steps& whole, const Steps& done);
::testing::AssertionResult Walk(DoorLine& door, const Steps& steps);

// The sign-on, screen by screen. The sample's welcome text; a known caller has a challenge
// waiting for him, a new one reads the new player's screen after the welcome.
Steps ToNotice();
Steps ToColourQuestion();
Steps ToTitle();
Steps ToWelcome();
Steps ToChallengeReport(CallerKind kind);
Steps ToFirstBet(CallerKind kind);
Steps ToMainMenu(CallerKind kind);
Steps ToChallengeMenu(CallerKind kind);

}  // namespace kestrine::testing
