// A contest of five hands that the call's end cuts short after 0, 2 or 4 hands. As the door
// always had it nothing of it counts: an accepted challenge waits again and can be played
// anew, and a challenge being issued is not issued, its stake back in the bank. With HangUp =
// settles the hands not played count nothing and the contest stands as played: the accepted
// challenge is settled, the one being issued is issued, and the money is where that says.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "door/challenge/challenge_record.h"
#include "door/challenge/challenge_status.h"
#include "door/players/player_record.h"
#include "tests/core/call_ends.h"
#include "tests/challenge/challenge_files.h"
#include "tests/players/player_fixtures.h"
#include "tests/support/call_rig.h"
#include "tests/support/faulty_file_system.h"

namespace kestrine::testing {
namespace {

using challenge::ChallengeRecord;
using challenge::ChallengeStatus;

enum class Role { Challengee, Challenger };

// Anna (1, 900 in her bank) has challenged John (2, 1000) for 100, her stake out of her bank.
BbsFiles AnnsChallengeForJohn() {
  BbsFiles files;
  files.players = players::testing::FileBytes(
      {players::testing::Player("Anna Short", 900, 1), players::testing::Player("John Smith", 1000, 2)});
  files.challenges = challenge::testing::RecordBytes(2, 1, 100, challenge::OutcomeWaiting);
  return files;
}

std::vector<ChallengeRecord> Challenges(const CallRig& rig) {
  return challenge::testing::DecodeRecords(rig.File("KESTCHAL.POK"));
}

double Bank(const CallRig& rig, int16_t number) {
  for (const players::PlayerRecord& record : rig.SavedPlayers()) {
    if (record.number == number) return record.bank.Value();
  }
  return -1;
}

// Every cent on the disk: the banks and the stakes that wait in challenges.
double Money(const CallRig& rig) {
  double money = 0;
  for (const players::PlayerRecord& record : rig.SavedPlayers()) money += record.bank.Value();
  for (const ChallengeRecord& record : Challenges(rig)) {
    if (ChallengeStatus::Decode(record.status).WaitsForChallengee()) money += record.stake.Value();
  }
  return money;
}

class CutShortContest : public ::testing::TestWithParam<std::tuple<CallEnd, Role, int, bool>> {
 protected:
  const CallEnd& end() const { return std::get<0>(GetParam()); }
  Role role() const { return std::get<1>(GetParam()); }
  int hands() const { return std::get<2>(GetParam()); }
  bool settles() const { return std::get<3>(GetParam()); }

  // John plays his side of a contest and the call ends after the hands given.
  void Play() {
    BbsFiles files = AnnsChallengeForJohn();
    files.bbsMinutes = end().bbsMinutes;
    rig.Lay(files);
    if (settles()) rig.dir.Write("KESTRINE.INI", "HangUp = settles\n");
    rig.SignOnKnownCaller();
    rig.Caller("+");
    rig.Caller(role() == Role::Challengee ? "Ay" : "canna short\r50\r");
    for (int hand = 0; hand < hands(); ++hand) rig.Caller("\r\r");  // hold all, then the prompt
    rig.line.AddStep(0, [this] { end().end(rig); });
    EXPECT_EQ(rig.Run(), 0);
  }
  // The log's lines of the contest settled.
  std::vector<std::string> Settled() const {
    std::vector<std::string> lines;
    for (const std::string& event : rig.LogEvents()) {
      if (event.find(" of 5 hands played)") != std::string::npos) lines.push_back(event);
    }
    return lines;
  }

  CallRig rig;
};

TEST_P(CutShortContest, CountsNothingOrStandsAsPlayedAndKeepsEveryCent) {
  Play();
  EXPECT_EQ(Money(rig), 2000.0) << "no cent made or lost";
  const std::vector<ChallengeRecord> records = Challenges(rig);
  const std::vector<std::string> lines = Settled();
  const std::string played =
      "after " + std::string(end().reason) + " (" + std::to_string(hands()) + " of 5 hands played)";
  if (role() == Role::Challengee) {
    ASSERT_EQ(records.size(), 1u);
    const ChallengeStatus status = ChallengeStatus::Decode(records[0].status);
    if (!settles()) {
      EXPECT_TRUE(status.WaitsForChallengee()) << "offered again at his next call";
      EXPECT_EQ(Bank(rig, 2), 1000.0);
      EXPECT_EQ(lines, std::vector<std::string>{});
      return;
    }
    EXPECT_FALSE(status.WaitsForChallengee()) << "never offered again";
    EXPECT_EQ(records[0].challengerPoints, 0);
    if (hands() == 0) {
      EXPECT_EQ(records[0].challengeePoints, 0);
    }
    // Anna had no points: any of John's wins, none ties.
    const int points = records[0].challengeePoints;
    EXPECT_EQ(Bank(rig, 2), points > 0 ? 1100.0 : 1000.0);
    EXPECT_EQ(lines, std::vector<std::string>{"John Smith: accepted the challenge of Anna Short for 100.00: " +
                                              std::string(points > 0 ? "won" : "a tie") + " (" +
                                              std::to_string(points) + " points to 0) " + played});
    return;
  }
  if (!settles()) {
    EXPECT_EQ(records.size(), 1u) << "no challenge issued";
    EXPECT_EQ(Bank(rig, 2), 1000.0) << "the stake is back";
    EXPECT_EQ(lines, std::vector<std::string>{});
    return;
  }
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].challenger, 2);
  EXPECT_EQ(records[1].challengee, 1);
  EXPECT_EQ(records[1].stake.Value(), 50.0);
  EXPECT_TRUE(ChallengeStatus::Decode(records[1].status).WaitsForChallengee());
  EXPECT_EQ(Bank(rig, 2), 950.0) << "the stake is out of his bank";
  EXPECT_EQ(lines, std::vector<std::string>{"John Smith: challenged Anna Short for 50.00 with " +
                                            std::to_string(records[1].challengerPoints) + " points " + played});
  if (hands() == 0) {
    EXPECT_EQ(records[1].challengerPoints, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Contests, CutShortContest,
                         ::testing::Combine(::testing::ValuesIn(kCallEnds),
                                            ::testing::Values(Role::Challengee, Role::Challenger),
                                            ::testing::Values(0, 2, 4), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<CallEnd, Role, int, bool>>& c) {
                           return std::string(std::get<0>(c.param).name) +
                                  (std::get<1>(c.param) == Role::Challengee ? "Challengee" : "Challenger") +
                                  "After" + std::to_string(std::get<2>(c.param)) + "Hands" +
                                  (std::get<3>(c.param) ? "Settles" : "AsSpecified");
                         });

// A kill, which no door can answer, in the middle of the contest: the next call of the
// player settles it before the welcome, as a hang-up would have.
class KilledContest : public ::testing::TestWithParam<std::tuple<Role, int, bool>> {
 protected:
  Role role() const { return std::get<0>(GetParam()); }
  int hands() const { return std::get<1>(GetParam()); }
  bool settles() const { return std::get<2>(GetParam()); }

  CallRig rig{AnnsChallengeForJohn()};
};

TEST_P(KilledContest, IsSettledByTheNextCall) {
  if (settles()) rig.dir.Write("KESTRINE.INI", "HangUp = settles\n");
  rig.SignOnKnownCaller();
  rig.Caller("+");
  rig.Caller(role() == Role::Challengee ? "Ay" : "canna short\r50\r");
  for (int hand = 0; hand < hands(); ++hand) rig.Caller("\r\r");
  rig.line.AddStep(0, [] { throw SimulatedKill{0}; });
  EXPECT_THROW(rig.Run(), SimulatedKill);

  CallRig next{AnnsChallengeForJohn()};
  for (const char* name : {"KESTUSER.DAT", "KESTCHAL.POK", "KESTSTEP.JNL", "KESTPLAY.DAT", "KESTRINE.INI"}) {
    if (std::filesystem::exists(rig.dir / name)) std::filesystem::copy_file(rig.dir / name, next.dir / name, std::filesystem::copy_options::overwrite_existing);
  }
  next.SignOnKnownCaller();
  next.Caller("QY\r");
  EXPECT_EQ(next.Run(), 0);
  EXPECT_EQ(Money(next), 2000.0) << "no cent made or lost";
  const std::vector<ChallengeRecord> records = Challenges(next);
  const std::string left = "left by a call that was killed (" + std::to_string(hands()) + " of 5 hands played)";
  std::string line;
  for (const std::string& event : next.LogEvents()) {
    if (event.find(left) != std::string::npos) line = event;
  }
  if (!settles()) {
    EXPECT_EQ(line, "");
    EXPECT_EQ(records.size(), 1u);
    EXPECT_TRUE(ChallengeStatus::Decode(records[0].status).WaitsForChallengee());
    EXPECT_FALSE(std::filesystem::exists(next.dir / "KESTPLAY.DAT")) << "nothing is noted without the setting";
    return;
  }
  if (role() == Role::Challengee) {
    ASSERT_EQ(records.size(), 1u);
    EXPECT_FALSE(ChallengeStatus::Decode(records[0].status).WaitsForChallengee()) << "never offered again";
    EXPECT_EQ(line, "John Smith: accepted the challenge of Anna Short for 100.00 with " +
                        std::to_string(records[0].challengeePoints) + " points to 0, " + left);
  } else {
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(Bank(next, 2), 950.0) << "the stake is out of his bank";
    EXPECT_EQ(line, "John Smith: challenged Anna Short for 50.00 with " + std::to_string(records[1].challengerPoints) +
                        " points, " + left);
  }
}

INSTANTIATE_TEST_SUITE_P(Contests, KilledContest,
                         ::testing::Combine(::testing::Values(Role::Challengee, Role::Challenger),
                                            ::testing::Values(0, 2, 4), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<Role, int, bool>>& c) {
                           return std::string(std::get<0>(c.param) == Role::Challengee ? "Challengee" : "Challenger") +
                                  "After" + std::to_string(std::get<1>(c.param)) + "Hands" +
                                  (std::get<2>(c.param) ? "Settles" : "AsSpecified");
                         });

}  // namespace
}  // namespace kestrine::testing
