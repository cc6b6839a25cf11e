// The bank's floor over a challenge's three calls on the real door: Anna at 10.00 stakes her
// whole bank against Bob, Bob refuses or plays, Anna looks at the result. The floor never
// pays a stake twice: every cent on disk (banks and waiting stakes) is where it was, but for
// the raises the log names, and a refused stake leaves her exactly where she began.
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/players/player_fixtures.h"
#include "tests/support/door_challenges.h"
#include "tests/support/door_line.h"

namespace kestrine::testing {
namespace {

constexpr int kStake = 10;

// What the log says the floor raised, in all.
double RaisedByTheFloor(const std::string& log) {
  const std::string marker = "bank raised to the floor of 10.00 by ";
  double raised = 0;
  for (std::size_t at = log.find(marker); at != std::string::npos; at = log.find(marker, at + 1)) {
    raised += std::strtod(log.c_str() + at + marker.size(), nullptr);
  }
  return raised;
}

struct FloorCallsCase {
  const char* name;
  char answer;  // Bob's: y or n
  const char* settings;
};

void PrintTo(const FloorCallsCase& c, std::ostream* out) { *out << c.name; }

class FloorAcrossCalls : public ::testing::TestWithParam<FloorCallsCase> {};

TEST_P(FloorAcrossCalls, MakesNoMoneyOfAStake) {
  const FloorCallsCase& c = GetParam();
  BbsDirectory bbs;
  bbs.Write("KESTUSER.DAT", players::testing::FileBytes({players::testing::Player("Anna Short", kStake, 1),
                                                         players::testing::Player("Bob Short", 500, 2)}));
  if (c.settings != nullptr) bbs.Write("KESTRINE.INI", c.settings);
  const double money = MoneyOnDisk(bbs);

  std::vector<int> annaPoints, bobPoints;
  {
    bbs.SetCaller("ANNA", "SHORT");
    DoorLine door(bbs.path());
    ASSERT_TRUE(SignOnToMainMenu(door, CallerKind::Known, "1\r"));
    ASSERT_TRUE(IssueChallenge(door, "bob short", std::to_string(kStake), annaPoints));
    door.Send("\r");
    ASSERT_TRUE(LeaveChallengeMenuAndQuit(door));
  }
  EXPECT_EQ(SavedPlayer(bbs, "Anna")->bank.Value(), 0.0) << "her ten waits in the challenge";
  {
    bbs.SetCaller("BOB", "SHORT");
    DoorLine door(bbs.path());
    ASSERT_TRUE(OnToTheChallengeQuestion(door));
    ASSERT_TRUE(AnswerTheChallenge(door, c.answer, bobPoints));
    ASSERT_TRUE(LeaveChallengeMenuAndQuit(door));
  }
  {
    bbs.SetCaller("ANNA", "SHORT");
    DoorLine door(bbs.path());
    ASSERT_TRUE(SignOnToMainMenu(door, CallerKind::Known, "1\r"));
    ASSERT_TRUE(ChooseChallengeItem(door, "r"));
    ASSERT_TRUE(door.ReadUntil("Press <ENTER> to Continue <Q> Quit"));
    door.Send("\r");
    ASSERT_TRUE(PassClosingLine(door));
    ASSERT_TRUE(LeaveChallengeMenuAndQuit(door));
  }

  const std::string log = bbs.Read("kestrine.log");
  SCOPED_TRACE(log);
  EXPECT_EQ(MoneyOnDisk(bbs), money + RaisedByTheFloor(log)) << "only the raises the log names are new money";
  const double anna = SavedPlayer(bbs, "Anna")->bank.Value();
  if (c.answer == 'n' || SumOfPoints(annaPoints) == SumOfPoints(bobPoints)) {
    EXPECT_EQ(anna, kStake) << "her stake came back, and nothing more";
    EXPECT_EQ(RaisedByTheFloor(log), 0.0);
  } else if (SumOfPoints(annaPoints) > SumOfPoints(bobPoints)) {
    EXPECT_EQ(anna, 2 * kStake);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, FloorAcrossCalls,
    ::testing::Values(FloorCallsCase{"RefusedAtEveryRedraw", 'n', nullptr},
                      FloorCallsCase{"RefusedOnceADay", 'n', "BankFloor = once-a-day\n"},
                      FloorCallsCase{"PlayedAtEveryRedraw", 'y', nullptr},
                      FloorCallsCase{"PlayedOnceADay", 'y', "BankFloor = once-a-day\n"}),
    [](const ::testing::TestParamInfo<FloorCallsCase>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace kestrine::testing
