// The real door shows the end of a contest only once the files hold it: the challengee's
// outcome after the settled record and banks are on disk, and, with HangUp = settles, the
// challenger's points after his challenge is. A hang-up or a kill at that screen then changes
// nothing. A step that cannot be made (another node holds the files' lock past the wait)
// shows the caller that the challenge stands as it was, never a result that is then undone.
#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <signal.h>

#include "door/challenge/challenge_record.h"
#include "door/challenge/challenge_status.h"
#include "common/system_clock.h"
#include "tests/challenge/challenge_files.h"
#include "tests/players/player_fixtures.h"
#include "tests/support/door_challenges.h"
#include "tests/support/door_line.h"
#include "tests/support/held_lock.h"

namespace kestrine::testing {
namespace {

using namespace std::chrono_literals;
using challenge::ChallengeRecord;
using challenge::ChallengeStatus;

enum class Role { Challenger, Challengee };
enum class End { Looks, HangsUp, Killed };

const char* RoleName(Role role) { return role == Role::Challenger ? "Challenger" : "Challengee"; }
void PrintTo(Role role, std::ostream* out) { *out << RoleName(role); }

constexpr int kStake = 100;

// Anna Short (1) and Bob Short (2), Bob calling. For the challengee Anna has challenged Bob
// for 100, her stake out of her bank.
void LayBbs(const BbsDirectory& bbs, Role role, bool settles) {
  const double annasBank = role == Role::Challengee ? 1000 - kStake : 1000;
  bbs.Write("KESTUSER.DAT", players::testing::FileBytes({players::testing::Player("Anna Short", annasBank, 1),
                                                         players::testing::Player("Bob Short", 1000, 2)}));
  bbs.Write("KESTCHAL.POK", role == Role::Challengee
                                ? challenge::testing::RecordBytes(2, 1, kStake, challenge::OutcomeWaiting)
                                : std::string());
  if (settles) bbs.Write("KESTRINE.INI", "HangUp = settles\n");
  bbs.SetCaller("BOB", "SHORT");
}

std::vector<ChallengeRecord> Challenges(const BbsDirectory& bbs) {
  return challenge::testing::DecodeRecords(bbs.Read("KESTCHAL.POK"));
}

// From the sign-on to the five hands played, the Enter that leaves the last one sent through
// lastEnter.
::testing::AssertionResult PlayTheContest(DoorLine& door, Role role, std::vector<int>& points,
                                          const StakeKeySender& lastEnter = nullptr) {
  if (role == Role::Challengee) {
    if (auto seen = OnToTheChallengeQuestion(door); !seen) return seen;
    door.Send("y");
  } else {
    if (auto in = SignOnToMainMenu(door, CallerKind::Known); !in) return in;
    if (auto chosen = ChooseChallengeItem(door, "c"); !chosen) return chosen;
    if (auto seen = door.ReadUntil("Enter Person's Name to Challenge (0->Quit)"); !seen) return seen;
    door.Send("anna short\r");
    if (auto seen = door.ReadUntil("Enter the Amount of Money to Bet."); !seen) return seen;
    door.Send(std::to_string(kStake) + "\r");
  }
  return PlayFiveHands(door, points, lastEnter);
}

// What the contest leaves on disk once it stands: the challenger's record waiting with his
// points, his stake out of his bank; the challengee's record settled by the points, the stake
// moved.
::testing::AssertionResult Stands(const BbsDirectory& bbs, Role role, int points) {
  const std::vector<ChallengeRecord> records = Challenges(bbs);
  if (records.size() != 1) return ::testing::AssertionFailure() << records.size() << " challenges on disk";
  const ChallengeRecord& record = records[0];
  const ChallengeStatus status = ChallengeStatus::Decode(record.status);
  const double bob = SavedPlayer(bbs, "Bob Short")->bank.Value();
  if (role == Role::Challenger) {
    if (!status.WaitsForChallengee() || record.challengerPoints != points || bob != 1000 - kStake) {
      return ::testing::AssertionFailure() << "status " << int(record.status) << ", points "
                                           << int(record.challengerPoints) << ", Bob's bank " << bob;
    }
    return ::testing::AssertionSuccess();
  }
  const int anna = record.challengerPoints;
  const double bobWins = points > anna ? kStake : points < anna ? -kStake : 0;
  if (status.WaitsForChallengee() || record.challengeePoints != points || bob != 1000 + bobWins) {
    return ::testing::AssertionFailure() << "status " << int(record.status) << ", points "
                                         << int(record.challengeePoints) << ", Bob's bank " << bob;
  }
  return ::testing::AssertionSuccess();
}

struct OutcomeCase {
  const char* name;
  Role role;
  bool settles;
  End end;
};

void PrintTo(const OutcomeCase& c, std::ostream* out) { *out << c.name; }

class ShownOnceSaved : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(ShownOnceSaved, TheScreenAfterTheHandsFindsTheContestOnDiskAndItsEndChangesNothing) {
  const OutcomeCase& c = GetParam();
  BbsDirectory bbs;
  LayBbs(bbs, c.role, c.settles);
  const double money = MoneyOnDisk(bbs);
  std::vector<int> points;
  {
    DoorLine door(bbs.path());
    ASSERT_TRUE(PlayTheContest(door, c.role, points));
    ASSERT_TRUE(door.ReadUntil(c.role == Role::Challenger ? " YOU RECIEVED " : " CHALLENGE RESULTS"));
    ASSERT_TRUE(door.ReadUntil("Press Enter to Continue"));
    ASSERT_TRUE(Stands(bbs, c.role, SumOfPoints(points))) << "at the screen after the hands";
    switch (c.end) {
      case End::Looks:
        door.Send("\r");
        if (c.role == Role::Challengee) {
          ASSERT_TRUE(PassClosingLine(door));
        }
        ASSERT_TRUE(LeaveChallengeMenuAndQuit(door));
        break;
      case End::HangsUp:
        door.HangUp();
        EXPECT_EQ(door.WaitForExit(), 0);
        break;
      case End::Killed:
        door.Signal(SIGKILL);
        EXPECT_EQ(door.WaitForExit(), 128 + SIGKILL);
        break;
    }
  }
  {
    // The next call settles nothing again.
    DoorLine next(bbs.path());
    ASSERT_TRUE(SignOnToMainMenu(next, CallerKind::Known));
    ASSERT_TRUE(QuitFromMainMenu(next));
  }
  EXPECT_TRUE(Stands(bbs, c.role, SumOfPoints(points))) << "after the call and the next";
  EXPECT_EQ(MoneyOnDisk(bbs), money) << "no cent made or lost";
}

INSTANTIATE_TEST_SUITE_P(
    Ends, ShownOnceSaved,
    ::testing::Values(OutcomeCase{"ChallengerLooks", Role::Challenger, true, End::Looks},
                      OutcomeCase{"ChallengerHangsUpAtThePoints", Role::Challenger, true, End::HangsUp},
                      OutcomeCase{"ChallengerKilledAtThePoints", Role::Challenger, true, End::Killed},
                      OutcomeCase{"ChallengeeLooks", Role::Challengee, false, End::Looks},
                      OutcomeCase{"ChallengeeHangsUpAtTheOutcome", Role::Challengee, false, End::HangsUp},
                      OutcomeCase{"ChallengeeKilledAtTheOutcome", Role::Challengee, false, End::Killed},
                      OutcomeCase{"ChallengeeSettlesKilledAtTheOutcome", Role::Challengee, true, End::Killed}),
    [](const ::testing::TestParamInfo<OutcomeCase>& c) { return std::string(c.param.name); });

constexpr std::string_view kStepNotSaved = R"(


   Sorry, the challenge could not be saved.
   It stands as it was. Please tell the SysOp.


            Press Enter to Continue
)";

class UnderAHeldLock : public ::testing::TestWithParam<Role> {};

// Another node holds the files past the door's wait just as the last hand is left, and
// past the wait of the note of the contest in progress that then cannot be cleared.
TEST_P(UnderAHeldLock, TheCallerIsToldTheChallengeStandsAsItWasAndSeesNoOutcome) {
  const Role role = GetParam();
  BbsDirectory bbs;
  LayBbs(bbs, role, true);
  const std::string players = bbs.Read("KESTUSER.DAT"), challenges = bbs.Read("KESTCHAL.POK");
  SystemClock clock;
  std::optional<players::PlayerFileLock> held;
  std::vector<int> points;
  DoorLine door(bbs.path());
  ASSERT_TRUE(PlayTheContest(door, role, points, [&](DoorLine& line, std::string_view key) {
    held = TakeLock(bbs.path(), clock, 0);
    line.Send(key);
  }));
  ASSERT_TRUE(held.has_value());
  ASSERT_TRUE(door.ReadUntil("Press Enter to Continue", 15s));
  EXPECT_EQ(RightPanel(door.screen()), kStepNotSaved) << door.screen().Dump();
  const std::string& sent = door.received();
  for (const char* outcome : {"YOU WON THE CHALLENGE", "YOU LOST THE CHALLENGE", "IT WAS A TIE NOBODY WINS", "YOU RECIEVED"}) {
    EXPECT_EQ(sent.find(outcome), std::string::npos) << outcome;
  }
  EXPECT_EQ(bbs.Read("KESTUSER.DAT"), players);
  EXPECT_EQ(bbs.Read("KESTCHAL.POK"), challenges);
  held.reset();
  door.Send("\r");
  if (role == Role::Challengee) {
    ASSERT_TRUE(PassClosingLine(door));
  }
  ASSERT_TRUE(LeaveChallengeMenuAndQuit(door));
  {
    // The contest noted for a kill did not stand: the next call settles nothing of it.
    DoorLine next(bbs.path());
    if (role == Role::Challengee) {
      ASSERT_TRUE(OnToTheChallengeQuestion(next));
      std::vector<int> none;
      ASSERT_TRUE(AnswerTheChallenge(next, 's', none));
      ASSERT_TRUE(LeaveChallengeMenuAndQuit(next));
    } else {
      ASSERT_TRUE(SignOnToMainMenu(next, CallerKind::Known));
      ASSERT_TRUE(QuitFromMainMenu(next));
    }
  }
  EXPECT_EQ(bbs.Read("kestrine.log").find("left by a call that was killed"), std::string::npos);
  if (role == Role::Challengee) {
    const std::vector<ChallengeRecord> records = Challenges(bbs);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(ChallengeStatus::Decode(records[0].status).WaitsForChallengee()) << "offered again next call";
  } else {
    EXPECT_EQ(bbs.Read("KESTCHAL.POK"), "");
  }
  EXPECT_EQ(SavedPlayer(bbs, "Bob Short")->bank.Value(), 1000.0);
  EXPECT_NE(bbs.Read("kestrine.log").find("could not save the challenge step: the lock was not obtained"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Roles, UnderAHeldLock, ::testing::Values(Role::Challenger, Role::Challengee),
                         [](const ::testing::TestParamInfo<Role>& c) { return std::string(RoleName(c.param)); });

}  // namespace
}  // namespace kestrine::testing
