// A caller's side that holds the door's output: an XOFF at a random key of a whole call and an
// XON a random while later, or only after the door's four minutes, or never, on the virtual
// clock (the four minutes pass in no real time). The call always ends and the caller is
// saved: with the XON he quits as he meant to, without it the door lets the line go as held
// unless his quit still gets through.
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "door/terminal/com_port.h"
#include "tests/faults/fault_files.h"
#include "tests/faults/fault_trials.h"
#include "tests/players/player_fixtures.h"
#include "tests/support/call_rig.h"

namespace kestrine::testing {
namespace {

// A known caller's whole call: the sign-on, the pay table, the top winners, a hand and the
// quit.
const std::vector<std::string> kCall = {"\r", "Y", "x", "\r", "\r", "10\r", "V", "\r",
                                        "T",  "\r", "D", "\r", "\r", "Q", "Y\r"};
constexpr int kTitleKey = 2;  // the key that stops the title's flash; the lookup follows
constexpr const char* kQuit = "John Smith: call ended: quit";
constexpr const char* kHeld = "John Smith: call ended: held line (no XON or clear-to-send for 4 minutes)";
constexpr const char* kTitleStalled =
    "John Smith: the title did not finish in 3 minutes: the line takes nothing; call ended";
// The title gives a line that takes nothing three minutes, sooner than the held-line rule.
constexpr int64_t kTitleLimitMs = 180'000;

TEST(HeldLine, TheCallEndsAndTheCallerIsSavedWhetherTheXonComesOrNot) {
  RunTrials("held line", 4000, 30, 2000, [](std::mt19937& random, std::string& outcome) {
    const int xoffAt = Draw(random, 0, static_cast<int>(kCall.size()) - 1);
    // Within two seconds, within a minute, within six (some after the door has let the line
    // go), or never.
    const int xonWithinMs[] = {-1, 2'000, 60'000, 360'000};
    const int within = xonWithinMs[Draw(random, 0, 3)];
    const int xonAfterMs = within < 0 ? -1 : Draw(random, 0, within);
    const int64_t holdLimitMs = xoffAt <= kTitleKey ? kTitleLimitMs : terminal::kLongestHoldMs;
    const bool xonInTime = xonAfterMs >= 0 && xonAfterMs < holdLimitMs;
    SCOPED_TRACE("XOFF before key " + std::to_string(xoffAt) + ", XON " +
                 (xonAfterMs < 0 ? std::string("never") : std::to_string(xonAfterMs) + " ms later"));

    BbsFiles files;
    files.players = players::testing::FileBytes({players::testing::Player("John Smith", 500, 1)});
    CallRig rig(files);
    DateLongAgo(rig.dir / "KESTUSER.DAT");
    for (int key = 0; key < static_cast<int>(kCall.size()); ++key) {
      if (key == xoffAt) {
        // The XON comes whenever it comes, not only while the door waits for a key.
        rig.line.AddStep(0, [&rig, xonAfterMs] {
          rig.line.SendNow("\x13");
          if (xonAfterMs >= 0) rig.clock.At(rig.clock.MonotonicMs() + xonAfterMs, [&rig] { rig.line.SendNow("\x11"); });
        });
      }
      rig.Caller(kCall[static_cast<std::size_t>(key)]);
    }
    EXPECT_EQ(rig.Run(), 0);

    const std::vector<std::string> events = rig.LogEvents();
    ASSERT_FALSE(events.empty());
    const std::string& ended = events.back();
    // Released in time, the quit gets through; held for good, it may still (the door reads
    // keys while its output waits), or the door lets the line go.
    if (xonInTime) {
      EXPECT_EQ(ended, kQuit);
    } else {
      EXPECT_TRUE(ended == kQuit || ended == kHeld || (xoffAt <= kTitleKey && ended == kTitleStalled)) << ended;
    }
    // Saved from the player lookup on. Only a line held from before it (and never released in
    // time) may keep the call from getting there; either way the file is whole.
    const bool saved = WrittenSince(rig.dir / "KESTUSER.DAT");
    if (!saved) {
      EXPECT_TRUE(xoffAt <= kTitleKey && !xonInTime) << "the call went on, and the caller was not saved";
    }
    EXPECT_EQ(rig.File("KESTUSER.DAT").size(), players::kPlayerRecordSize);
    // However the waits add up, the hold is let go after its four minutes: the call is over
    // within those and the time the rest of it needs.
    EXPECT_LT(rig.clock.MonotonicMs(), terminal::kLongestHoldMs + 120'000);
    outcome = std::string(ended == kQuit ? "quit" : ended == kHeld ? "held line" : "stalled title") +
              (saved ? ", saved" : " before the lookup");
  });
}

}  // namespace
}  // namespace kestrine::testing
