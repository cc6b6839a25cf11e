// A hand for money that the call's end cuts short at the hold step: as the door always had
// it nothing of it counts (the bet stays in the bank); with HangUp = settles it is settled as
// dealt by the pay table, before the save, and the log says how.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/money_text.h"
#include "door/players/player_record.h"
#include "door/poker/hand_class.h"
#include "door/poker/pay_table.h"
#include "tests/core/call_ends.h"
#include "tests/players/player_fixtures.h"
#include "tests/support/call_rig.h"
#include "tests/support/door_hands.h"
#include "tests/support/faulty_file_system.h"

namespace kestrine::testing {
namespace {

class CutShortHand : public ::testing::TestWithParam<std::tuple<CallEnd, bool>> {
 protected:
  // John, a known caller with 750, signs on with a bet of 10 and deals a hand; at the hold
  // step the call ends.
  void Play() {
    BbsFiles files;
    files.players = RecordBytes(players::testing::Stored("John Smith", 750, 1));
    files.bbsMinutes = std::get<0>(GetParam()).bbsMinutes;
    rig.Lay(files);
    if (std::get<1>(GetParam())) rig.dir.Write("KESTRINE.INI", "HangUp = settles\n");
    rig.SignOnKnownCaller();
    rig.Caller("D");
    rig.line.AddStep(0, [this] {
      shown = ClassShown(rig.CallerView());
      std::get<0>(GetParam()).end(rig);
    });
    EXPECT_EQ(rig.Run(), 0);
  }
  CallRig rig;
  std::optional<poker::HandClass> shown;  // what the class message said of the hand dealt
};

TEST_P(CutShortHand, IsSettledAsDealtOnlyWhenTheSysopSaysSo) {
  Play();
  const std::vector<players::PlayerRecord> saved = rig.SavedPlayers();
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].handsPlayed, 21) << "the hand counts as played either way";
  const std::vector<std::string> events = rig.LogEvents();
  const auto settled = std::find_if(events.begin(), events.end(), [](const std::string& line) {
    return line.starts_with("John Smith: hand settled as dealt after ");
  });
  if (!std::get<1>(GetParam())) {
    EXPECT_EQ(saved[0].bank.Value(), 750.0) << "the bet stays";
    EXPECT_EQ(settled, events.end());
    return;
  }
  ASSERT_NE(settled, events.end()) << ::testing::PrintToString(events);
  // "... after lost carrier: One Pair, lost 10.00": the class the caller was shown, paid.
  ASSERT_TRUE(shown.has_value()) << "the caller was shown no class of hand";
  const double paid = 10.0 * poker::MoneyMultiplier(*shown).Value();
  const std::string words = paid > 0 ? "won " + TwoDecimalText(Real48::FromDouble(paid))
                            : paid < 0 ? "lost " + TwoDecimalText(Real48::FromDouble(-paid))
                                       : "broke even";
  EXPECT_EQ(*settled, "John Smith: hand settled as dealt after " + std::string(std::get<0>(GetParam()).reason) + ": " +
                          std::string(poker::HandClassName(*shown)) + ", " + words);
  EXPECT_EQ(saved[0].bank.Value(), 750.0 + paid);
  EXPECT_EQ(std::count_if(events.begin(), events.end(),
                          [](const std::string& line) { return line.find("settled as dealt") != std::string::npos; }),
            1)
      << "settled once";
}

INSTANTIATE_TEST_SUITE_P(Ends, CutShortHand, ::testing::Combine(::testing::ValuesIn(kCallEnds), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<CallEnd, bool>>& c) {
                           return std::string(std::get<0>(c.param).name) +
                                  (std::get<1>(c.param) ? "Settles" : "AsSpecified");
                         });

}  // namespace
}  // namespace kestrine::testing

namespace kestrine::testing {
namespace {

// A kill at the hold step: the next call of the player settles the hand as dealt before the
// welcome, once; without the setting nothing of the hand counts.
class KilledHand : public ::testing::TestWithParam<bool> {};

TEST_P(KilledHand, IsSettledOnceByTheNextCall) {
  const bool settles = GetParam();
  BbsFiles files;
  files.players = RecordBytes(players::testing::Stored("John Smith", 750, 1));
  CallRig killed(files);
  if (settles) killed.dir.Write("KESTRINE.INI", "HangUp = settles\n");
  killed.SignOnKnownCaller();
  killed.Caller("D");
  killed.line.AddStep(0, [] { throw SimulatedKill{0}; });
  EXPECT_THROW(killed.Run(), SimulatedKill);

  for (int call = 1; call <= 2; ++call) {
    SCOPED_TRACE("call " + std::to_string(call) + " after the kill");
    CallRig next(files);
    for (const char* name : {"KESTUSER.DAT", "KESTPLAY.DAT", "KESTRINE.INI"}) {
      if (std::filesystem::exists(killed.dir / name)) {
        std::filesystem::copy_file(killed.dir / name, next.dir / name, std::filesystem::copy_options::overwrite_existing);
      }
    }
    next.SignOnKnownCaller();
    next.Caller("QY\r");
    EXPECT_EQ(next.Run(), 0);
    const std::vector<std::string> events = next.LogEvents();
    const auto settled = std::find_if(events.begin(), events.end(), [](const std::string& line) {
      return line.starts_with("John Smith: hand left by a call that was killed settled as dealt: ");
    });
    EXPECT_EQ(settled != events.end(), settles && call == 1) << ::testing::PrintToString(events);
    const std::vector<players::PlayerRecord> saved = next.SavedPlayers();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].handsPlayed, settles ? 21 : 20);
    if (!settles) {
      EXPECT_EQ(saved[0].bank.Value(), 750.0);
    }
    for (const char* name : {"KESTUSER.DAT", "KESTPLAY.DAT"}) {
      if (std::filesystem::exists(next.dir / name)) {
        std::filesystem::copy_file(next.dir / name, killed.dir / name, std::filesystem::copy_options::overwrite_existing);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Settings, KilledHand, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& c) { return c.param ? "Settles" : "AsSpecified"; });

}  // namespace
}  // namespace kestrine::testing

namespace kestrine::testing {
namespace {

// A hand cut short at its result, every card dropped and others drawn: it stands as the
// caller was shown it, whether the end of the call saves it or a kill leaves it to the next
// call. Killed, the hand is settled from what was noted of it.
class CutShortAtTheResult : public ::testing::TestWithParam<bool> {};

TEST_P(CutShortAtTheResult, StandsAsTheCallerWasShownIt) {
  const bool killed = GetParam();
  BbsFiles files;
  files.players = RecordBytes(players::testing::Stored("John Smith", 750, 1));
  CallRig rig(files);
  rig.dir.Write("KESTRINE.INI", "HangUp = settles\n");
  rig.SignOnKnownCaller();
  rig.Caller("D");
  for (int position = 1; position <= 5; ++position) {
    rig.Caller(" ");
    if (position < 5) rig.Caller("\x1b[C");
  }
  rig.Caller("\r");
  std::optional<double> shown;
  rig.line.AddStep(0, [&] {
    shown = ResultShown(rig.CallerView());
    if (killed) throw SimulatedKill{0};
    rig.line.carrier = false;
  });
  if (killed) {
    EXPECT_THROW(rig.Run(), SimulatedKill);
  } else {
    EXPECT_EQ(rig.Run(), 0);
  }
  ASSERT_TRUE(shown.has_value()) << rig.CallerView().Dump();

  CallRig next(files);
  for (const char* name : {"KESTUSER.DAT", "KESTPLAY.DAT", "KESTRINE.INI"}) {
    std::filesystem::copy_file(rig.dir / name, next.dir / name, std::filesystem::copy_options::overwrite_existing);
  }
  next.SignOnKnownCaller();
  next.Caller("QY\r");
  EXPECT_EQ(next.Run(), 0);
  const std::vector<players::PlayerRecord> saved = next.SavedPlayers();
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].bank.Value(), 750.0 + *shown) << ::testing::PrintToString(next.LogEvents());
  EXPECT_EQ(saved[0].handsPlayed, 21);
}

INSTANTIATE_TEST_SUITE_P(Ends, CutShortAtTheResult, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& c) { return c.param ? "Killed" : "LostCarrier"; });

}  // namespace
}  // namespace kestrine::testing
