/*
 * Builds lists of steps that take the door from sign-on to a given screen; nothing is sent until
 * Walk runs a list over a line. The lists nest: ToMainMenu adds its step to ToFirstBet's, and so
 * on back to ToNotice, so a change to an early step alters every longer way. A list is walked from
 * its top, or from where After cuts it.
 */
#include "tests/faults/call_steps.h"

#include <algorithm>

#include "tests/support/door_challenges.h"

namespace kestrine::testing {

Step Key(std::string keys, std::string awaited) {
  // The strings are captured by value because the step runs after Key has returned.
  return [keys, awaited](DoorLine& door) {
    if (!keys.empty()) door.Send(keys);
    return door.ReadUntil(awaited);
  };
}

Step KeyToHoldStep(std::string keys) {
  return [keys](DoorLine& door) {
    door.Send(keys);
    return door.ReadUntil(AtHoldStep, "the hold step");
  };
}

Step FiveHands() {
  return [](DoorLine& door) {
    std::vector<int> points;
    if (auto played = PlayFiveHands(door, points); !played) return played;
    return door.ReadUntil(" POINTS");
  };
}

Steps Then(Steps steps, const Steps& more) {
  steps.insert(steps.end(), more.begin(), more.end());
  return steps;
}

// Only the length of done is used, so done must be the beginning of whole. With 5 steps in whole
// and 3 in done, the last 2 are left; a done longer than whole leaves none.
Steps After(const Steps& whole, const Steps& done) {
  return Steps(whole.begin() + static_cast<std::ptrdiff_t>(std::min(done.size(), whole.size())), whole.end());
}

::testing::AssertionResult Walk(DoorLine& door, const Steps& steps) {
  for (const Step& step : steps) {
    if (auto done = step(door); !done) return done;
  }
  return ::testing::AssertionSuccess();
}

Steps ToNotice() { return {Key("", "Press Any Key To Continue or hit \"X\" to exit...\r")}; }

Steps ToColourQuestion() {
  return Then(ToNotice(), {Key("\r", "DO YOU HAVE A COLOUR MONITOR   (Y/N) <ENTER=>YES>  -> ")});
}

Steps ToTitle() { return Then(ToColourQuestion(), {Key("Y", "\x1b[23;19H")}); }  // its flashing line

Steps ToWelcome() {
  return Then(ToTitle(), {Key(" ", "Checking user file"), Key("", "Press any key to take your seat...")});
}

Steps ToChallengeReport(CallerKind kind) {
  Steps steps = ToWelcome();
  if (kind == CallerKind::New) {
    steps = Then(steps, {Key("\r", "WELCOME to The Kestrine Poker"), Key("", "Press Enter to Continue")});
  }
  return Then(steps, {Key("\r", "Checking for any waiting challenges"), Key("", "Press Enter to Continue")});
}

Steps ToFirstBet(CallerKind kind) {
  return Then(ToChallengeReport(kind), {Key("\r", "Enter amount to bet on each hand (1-"), Key("", " -> ")});
}

Steps ToMainMenu(CallerKind kind) { return Then(ToFirstBet(kind), {Key("10\r", kMainMenuReady)}); }

Steps ToChallengeMenu(CallerKind kind) { return Then(ToMainMenu(kind), {Key("+", kChallengeMenuReady)}); }

}  // namespace kestrine::testing
