// A caller's side that holds the door's output, at a random key of a whole call, on the
// virtual clock (the four minutes pass in no real time): an XOFF, or a line that takes none of
// the output (a caller who stops reading, as behind a stalled connection). The line is
// released a random while later, or only after the door's four minutes, or never. The call
// always ends and the caller is saved: released in time he quits as he meant to, otherwise
// the door lets the line go as held unless his quit still gets through.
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

// A known caller's whole call: the sign-on, the pay table, the top winners, a refresh, a hand
// and the quit.
const std::vector<std::string> kCall = {"\r", "Y", "x", "\r", "\r", "10\r", "V", "\r",
                                        "T",  "\r", "R", "D", "\r", "\r", "Q", "Y\r"};
constexpr int kTitleKey = 2;  // the key that stops the title's flash; the lookup follows
constexpr const char* kQuit = "John Smith: call ended: quit";
constexpr const char* kTitleStalled =
    "John Smith: the title did not finish in 3 minutes: the line takes nothing; call ended";
// The title gives a line that takes nothing three minutes, sooner than the held-line rule.
constexpr int64_t kTitleLimitMs = 180'000;

struct HoldKind {
  const char* name;
  const char* what;  // for the trials' figures
  uint32_t firstSeed;
  const char* ended;  // the log's last line when the door lets the line go
  void (*hold)(CallRig&);
  void (*release)(CallRig&);
};

void PrintTo(const HoldKind& kind, std::ostream* os) { *os << kind.name; }

class HeldLineTrials : public ::testing::TestWithParam<HoldKind> {};

TEST_P(HeldLineTrials, TheCallEndsAndTheCallerIsSavedWhetherTheLineIsReleasedOrNot) {
  const HoldKind& kind = GetParam();
  RunTrials(kind.what, kind.firstSeed, 30, 2000, [&kind](std::mt19937& random, std::string& outcome) {
    const int holdAt = Draw(random, 0, static_cast<int>(kCall.size()) - 1);
    // Within two seconds, within a minute, within six (some after the door has let the line
    // go), or never.
    const int releaseWithinMs[] = {-1, 2'000, 60'000, 360'000};
    const int within = releaseWithinMs[Draw(random, 0, 3)];
    const int releaseAfterMs = within < 0 ? -1 : Draw(random, 0, within);
    const int64_t holdLimitMs = holdAt <= kTitleKey ? kTitleLimitMs : terminal::kLongestHoldMs;
    const bool releasedInTime = releaseAfterMs >= 0 && releaseAfterMs < holdLimitMs;
    SCOPED_TRACE("held before key " + std::to_string(holdAt) + ", released " +
                 (releaseAfterMs < 0 ? std::string("never") : std::to_string(releaseAfterMs) + " ms later"));

    BbsFiles files;
    files.players = players::testing::FileBytes({players::testing::Player("John Smith", 500, 1)});
    CallRig rig(files);
    DateLongAgo(rig.dir / "KESTUSER.DAT");
    int64_t heldAtMs = -1;
    for (int key = 0; key < static_cast<int>(kCall.size()); ++key) {
      if (key == holdAt) {
        // The release comes whenever it comes, not only while the door waits for a key.
        rig.line.AddStep(0, [&rig, &kind, &heldAtMs, releaseAfterMs] {
          heldAtMs = rig.clock.MonotonicMs();
          kind.hold(rig);
          if (releaseAfterMs >= 0) {
            rig.clock.At(rig.clock.MonotonicMs() + releaseAfterMs, [&rig, &kind] { kind.release(rig); });
          }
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
    if (releasedInTime) {
      EXPECT_EQ(ended, kQuit);
    } else {
      EXPECT_TRUE(ended == kQuit || ended == kind.ended || (holdAt <= kTitleKey && ended == kTitleStalled)) << ended;
    }
    // Saved from the player lookup on. Only a line held from before it (and never released in
    // time) may keep the call from getting there; either way the file is whole.
    const bool saved = WrittenSince(rig.dir / "KESTUSER.DAT");
    if (!saved) {
      EXPECT_TRUE(holdAt <= kTitleKey && !releasedInTime) << "the call went on, and the caller was not saved";
    }
    EXPECT_EQ(rig.File("KESTUSER.DAT").size(), players::kPlayerRecordSize);
    // However the waits add up, the hold is let go after its four minutes: the call is over
    // within those and the time the rest of it needs, never after hours of waits a byte.
    ASSERT_GE(heldAtMs, 0);
    EXPECT_LT(rig.clock.MonotonicMs() - heldAtMs, terminal::kLongestHoldMs + 120'000);
    outcome = std::string(ended == kQuit ? "quit" : ended == kind.ended ? "held line" : "stalled title") +
              (saved ? ", saved" : " before the lookup");
  });
}

constexpr std::size_t kTakesAll = static_cast<std::size_t>(-1);

INSTANTIATE_TEST_SUITE_P(
    Holds, HeldLineTrials,
    ::testing::Values(
        HoldKind{"Xoff", "held line (XOFF)", 4000, "John Smith: call ended: held line (no XON or clear-to-send for 4 minutes)",
                 [](CallRig& rig) { rig.line.SendNow("\x13"); }, [](CallRig& rig) { rig.line.SendNow("\x11"); }},
        HoldKind{"TakesNothing", "held line (the line takes nothing)", 5000,
                 "John Smith: call ended: held line (the caller's side took nothing for 4 minutes)",
                 [](CallRig& rig) { rig.line.writeLimit = 0; }, [](CallRig& rig) { rig.line.writeLimit = kTakesAll; }}),
    [](const ::testing::TestParamInfo<HoldKind>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace kestrine::testing
