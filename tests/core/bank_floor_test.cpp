// The floor of a bank: a player who has lost nearly everything is raised to 10.00, but never
// by more than brings his bank and his own stakes that wait in challenges (or that he has in
// play) to 10.00, so that no stake is paid twice; as the door always had it at every redraw of
// the status panel, with BankFloor = once-a-day at the day's first call alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <ostream>
#include <string>
#include <vector>

#include "door/challenge/challenge_record.h"
#include "door/challenge/challenge_status.h"
#include "door/players/player_record.h"
#include "tests/challenge/challenge_files.h"
#include "tests/players/player_fixtures.h"
#include "tests/support/call_rig.h"

namespace kestrine::testing {
namespace {

// The file is kept in order of banks, so a player is found by his number.
const players::PlayerRecord& Saved(const std::vector<players::PlayerRecord>& saved, int16_t number) {
  const auto found = std::find_if(saved.begin(), saved.end(),
                                  [&](const players::PlayerRecord& record) { return record.number == number; });
  if (found == saved.end()) throw std::runtime_error("player " + std::to_string(number) + " is not in the file");
  return *found;
}

constexpr int16_t kJohn = 1;

struct FloorCase {
  const char* name;
  const char* settings;  // KESTRINE.INI, or none
  double bank;           // John's, when the call begins
  double waitingStake;   // of his own, in a challenge for Anna; 0: none
  bool sameDay;          // he has called today already
  double bankAfter;
  const char* logged;    // the log's line of the raise, or none
};

void PrintTo(const FloorCase& c, std::ostream* os) { *os << c.name; }

class BankFloorTest : public ::testing::TestWithParam<FloorCase> {};

TEST_P(BankFloorTest, RaisesOnlyWhatTheBankAndItsOwnStakesLack) {
  const FloorCase& c = GetParam();
  BbsFiles files;
  players::PlayerRecord john = players::testing::Stored("John Smith", c.bank, 1);
  if (c.sameDay) {
    john.lastDate.Assign("1222");
    john.minutesLeft = 20;
  }
  files.players = players::testing::FileBytes({john, players::testing::Stored("Anna Short", 700, 2)});
  if (c.waitingStake > 0) files.challenges = challenge::testing::RecordBytes(2, 1, c.waitingStake, challenge::OutcomeWaiting);
  CallRig rig(files);
  if (c.settings != nullptr) rig.dir.Write("KESTRINE.INI", c.settings);
  rig.SignOnKnownCaller("1\r");
  rig.Caller("QY\r");
  EXPECT_EQ(rig.Run(), 0);
  const std::vector<players::PlayerRecord> saved = rig.SavedPlayers();
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(Saved(saved, kJohn).bank.Value(), c.bankAfter);
  const std::vector<std::string> events = rig.LogEvents();
  const auto raised = std::find_if(events.begin(), events.end(),
                                   [](const std::string& line) { return line.find("bank raised") != std::string::npos; });
  if (c.logged == nullptr) {
    EXPECT_EQ(raised, events.end()) << *raised;
  } else {
    ASSERT_NE(raised, events.end()) << ::testing::PrintToString(events);
    EXPECT_EQ(*raised, std::string("John Smith: ") + c.logged);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Banks, BankFloorTest,
    ::testing::Values(
        FloorCase{"NoStakeIsRaisedToTen", nullptr, 3.5, 0, false, 10,
                  "bank raised to the floor of 10.00 by 6.50 (stakes waiting 0.00)"},
        FloorCase{"AStakeWaitingCountsAsHis", nullptr, 0, 10, false, 0, nullptr},
        FloorCase{"OnlyWhatTheStakeLeavesShort", nullptr, 2, 5, false, 5,
                  "bank raised to the floor of 10.00 by 3.00 (stakes waiting 5.00)"},
        FloorCase{"TenIsNoRaise", nullptr, 10, 0, false, 10, nullptr},
        FloorCase{"OnceADayAtTheDaysFirstCall", "BankFloor = once-a-day\n", 3.5, 0, false, 10,
                  "bank raised to the floor of 10.00 by 6.50 (stakes waiting 0.00)"},
        FloorCase{"OnceADayNotAgainTheSameDay", "BankFloor = once-a-day\n", 3.5, 0, true, 3.5, nullptr},
        FloorCase{"EveryRedrawTheSameDayToo", "BankFloor = every-redraw\n", 3.5, 0, true, 10,
                  "bank raised to the floor of 10.00 by 6.50 (stakes waiting 0.00)"}),
    [](const ::testing::TestParamInfo<FloorCase>& c) { return std::string(c.param.name); });

// The way the floor made money: a player at 10.00 stakes his whole bank; while he plays his
// hands the panel is drawn again and saw 0.00; the stake came back when the challenge was
// refused, and the raise stayed. The stake in play counts as his, so nothing is raised.
TEST(BankFloor, AStakeInPlayIsNeverRaisedAgain) {
  BbsFiles files;
  files.players = players::testing::FileBytes(
      {players::testing::Stored("John Smith", 10, 1), players::testing::Stored("Anna Short", 700, 2)});
  CallRig rig(files);
  rig.SignOnKnownCaller("1\r");
  rig.Caller("+");
  rig.Caller("canna short\r10\r");
  rig.Caller(std::string(11, '\r'));
  rig.Caller("Q");
  rig.Caller("QY\r");
  EXPECT_EQ(rig.Run(), 0);
  const std::vector<players::PlayerRecord> saved = rig.SavedPlayers();
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(Saved(saved, kJohn).bank.Value(), 0.0) << "his ten is in the challenge";
  const std::string challenges = rig.File("KESTCHAL.POK");
  ASSERT_EQ(challenges.size(), challenge::kChallengeRecordSize);
  EXPECT_EQ(challenge::DecodeChallengeRecord(reinterpret_cast<const uint8_t*>(challenges.data())).stake.Value(), 10.0);
  for (const std::string& event : rig.LogEvents()) EXPECT_EQ(event.find("bank raised"), std::string::npos) << event;
}

// Below the floor a player plays on: once a day the raise comes at sign-on alone, however the
// hands go after it.
TEST(BankFloor, OnceADayHandsBelowTheFloorAreNeverRaisedAgain) {
  BbsFiles files;
  files.players = players::testing::FileBytes({players::testing::Stored("John Smith", 0.5, 1)});
  CallRig rig(files);
  rig.dir.Write("KESTRINE.INI", "BankFloor = once-a-day\n");
  rig.SignOnKnownCaller("1\r");
  for (int hand = 0; hand < 8; ++hand) rig.Caller("D\r\r");
  rig.Caller("QY\r");
  EXPECT_EQ(rig.Run(), 0);
  std::vector<std::string> raises;
  for (const std::string& event : rig.LogEvents()) {
    if (event.find("bank raised") != std::string::npos) raises.push_back(event);
  }
  EXPECT_EQ(raises, std::vector<std::string>{"John Smith: bank raised to the floor of 10.00 by 9.50 (stakes waiting 0.00)"});
  EXPECT_EQ(Saved(rig.SavedPlayers(), kJohn).handsPlayed, 20 + 8) << "all eight hands were played";
}

}  // namespace
}  // namespace kestrine::testing
