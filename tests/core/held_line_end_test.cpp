// How a whole call ends when the caller's side gives nothing back: a caller who stops reading
// (the line takes none of the door's output, as behind a stalled connection), one whose
// terminal holds the output (XOFF, clear-to-send low) at a key wait, and one who only stops
// typing. Whichever limit comes first ends the call, the caller is saved, the call's marks
// and the lock are let go, and the log says which limit it was.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "door/players/call_marks.h"
#include "door/terminal/com_port.h"
#include "tests/players/player_fixtures.h"
#include "tests/support/call_rig.h"
#include "tests/support/held_lock.h"
#include "tests/support/real_files.h"

namespace kestrine::testing {
namespace {

constexpr const char* kTookNothing = "John Smith: call ended: held line (the caller's side took nothing for 4 minutes)";
constexpr const char* kHeld = "John Smith: call ended: held line (no XON or clear-to-send for 4 minutes)";
constexpr const char* kInactivity = "John Smith: call ended: inactivity";
// The inactivity limit at a key wait: the call ends once less than a minute of five is left.
constexpr int64_t kIdleLimitMs = 240'000;

struct EndCase {
  const char* name;
  // At the main menu's key wait: what the caller's side does, noting when it began (ms on
  // the call's clock).
  std::function<void(CallRig&, int64_t& began)> atTheMenu;
  const char* ended;
  int64_t limitMs;  // how long after it began the call ends (and at most a few seconds more)
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class HeldLineEndTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(HeldLineEndTest, TheFirstLimitEndsTheCallSavedAndTheLogSaysWhich) {
  const EndCase& c = GetParam();
  BbsFiles files;
  files.players = players::testing::FileBytes({players::testing::Stored("John Smith", 500, 1)});
  CallRig rig(files);
  rig.SignOnKnownCaller();
  int64_t began = -1;
  c.atTheMenu(rig, began);
  EXPECT_EQ(rig.Run(), 0);

  ASSERT_GE(began, 0) << "the call never reached the main menu";
  const std::vector<std::string> events = rig.LogEvents();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back(), c.ended);
  const int64_t endedAfter = rig.clock.MonotonicMs() - began;
  // The idle minutes count whole seconds of the call's clock.
  EXPECT_GE(endedAfter, c.limitMs - 1'000);
  EXPECT_LT(endedAfter, c.limitMs + 5'000);
  const std::vector<players::PlayerRecord> saved = rig.SavedPlayers();
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].gamesPlayed, 4) << "the call's end saved the caller";
  // Nothing of the call holds the game any more: the sysop's tools and other nodes get in.
  Clock& clock = rig.clock;
  EXPECT_TRUE(players::GameQuiet::Take(RealFiles(), rig.dir.path(), clock, 0).ok());
  EXPECT_TRUE(TakeLock(rig.dir.path(), clock, 0).has_value());
}

// Each piece of the caller's side comes at the main menu's wait, after the time given.
std::function<void(CallRig&, int64_t&)> After(int64_t ms, std::function<void(CallRig&)> act) {
  return [ms, act](CallRig& rig, int64_t& began) {
    rig.line.AddStep(ms, [&rig, &began, act] {
      began = rig.clock.MonotonicMs();
      act(rig);
    });
  };
}

void TakesNothing(CallRig& rig) { rig.line.writeLimit = 0; }
void Xoff(CallRig& rig) { rig.line.SendNow("\x13"); }

INSTANTIATE_TEST_SUITE_P(
    Ends, HeldLineEndTest,
    ::testing::Values(
        // The refresh finds the line full: the door waits on its output, and lets the line go
        // four minutes after the last byte it took.
        EndCase{"StopsReadingAndAsksForAScreen",
                After(0,
                      [](CallRig& rig) {
                        TakesNothing(rig);
                        rig.line.SendNow("R");
                      }),
                kTookNothing, terminal::kLongestHoldMs},
        // The door sends only the minutes left now and then: the inactivity limit, which
        // runs from the wait's start, comes first.
        EndCase{"StopsReadingHalfAMinuteIntoAKeyWait", After(30'000, TakesNothing), kInactivity,
                kIdleLimitMs - 30'000},
        // A line held by the caller's XOFF when the wait gives up is a held line, whichever
        // limit was reached.
        EndCase{"XoffFiveSecondsIntoAKeyWait", After(5'000, Xoff), kHeld, kIdleLimitMs - 5'000},
        EndCase{"XoffTwoMinutesIntoAKeyWait", After(120'000, Xoff), kHeld, kIdleLimitMs - 120'000},
        EndCase{"XoffAtTheKeyWait", After(0, Xoff), kHeld, terminal::kLongestHoldMs},
        EndCase{"ClearToSendLowHalfAMinuteIntoAKeyWait",
                After(30'000, [](CallRig& rig) { rig.line.clearToSend = false; }), kHeld, kIdleLimitMs - 30'000},
        // Released before the wait gave up, the line was not held: the caller idled out.
        EndCase{"XoffAndXonAMinuteLater",
                After(5'000,
                      [](CallRig& rig) {
                        Xoff(rig);
                        rig.clock.At(rig.clock.MonotonicMs() + 60'000, [&rig] { rig.line.SendNow("\x11"); });
                      }),
                kInactivity, kIdleLimitMs - 5'000},
        EndCase{"StopsTyping", After(0, [](CallRig&) {}), kInactivity, kIdleLimitMs}),
    [](const ::testing::TestParamInfo<EndCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace kestrine::testing
