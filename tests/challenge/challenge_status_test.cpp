/*
 * Pins the one-byte form of a challenge's status: the outcome is the last digit and the stage adds
 * ten for each step. Two loops run through all 256 byte values and check decoding, encoding back
 * and the answers for bytes that are no status. A table then checks the pairs of outcome and stage
 * in both directions, and the last test ties the stages to who has seen the challenge.
 */
#include "door/challenge/challenge_status.h"

#include <ostream>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace kestrine::challenge {
namespace {

// The fifteen bytes the door writes or may find: outcome 5 to 9 with stage 0, 1 or 2.
const std::set<int> kStatusBytes = {5, 6, 7, 8, 9, 15, 16, 17, 18, 19, 25, 26, 27, 28, 29};

TEST(ChallengeStatusTest, EveryByteDecodesAndEncodesBackToItself) {
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never end.
  for (int byte = 0; byte <= 255; ++byte) {
    SCOPED_TRACE(::testing::Message() << "byte " << byte);
    const ChallengeStatus status = ChallengeStatus::Decode(static_cast<uint8_t>(byte));
    // Holds for invalid bytes too: 35 is no status, yet it must encode to 35 again, so decoding
    // loses nothing.
    EXPECT_EQ(status.Encode(), byte);
    EXPECT_EQ(status.IsValid(), kStatusBytes.count(byte) == 1);
  }
}

TEST(ChallengeStatusTest, AByteThatIsNoStatusHasNoOutcomeAndIsNeitherSeenNorWaiting) {
  for (int byte = 0; byte <= 255; ++byte) {
    if (kStatusBytes.count(byte) == 1) continue;
    SCOPED_TRACE(::testing::Message() << "byte " << byte);
    const ChallengeStatus status = ChallengeStatus::Decode(static_cast<uint8_t>(byte));
    // Outcome and stage both stay empty even when one digit alone looks right, as the 5 in 35
    // does.
    EXPECT_FALSE(status.Outcome().has_value());
    EXPECT_FALSE(status.Stage().has_value());
    EXPECT_FALSE(status.SeenByChallengee());
    EXPECT_FALSE(status.SeenByChallenger());
    EXPECT_FALSE(status.WaitsForChallengee());
  }
}

struct StatusCase {
  const char* name;
  ChallengeOutcome outcome;
  ChallengeStage stage;
  uint8_t byte;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of the struct's raw bytes.
void PrintTo(const StatusCase& c, std::ostream* out) { *out << c.name; }

class StatusByteTest : public ::testing::TestWithParam<StatusCase> {};

TEST_P(StatusByteTest, OutcomeAndStageMakeTheByteAndComeBackFromIt) {
  const StatusCase& c = GetParam();
  EXPECT_EQ(ChallengeStatus(c.outcome, c.stage).Encode(), c.byte);
  const ChallengeStatus decoded = ChallengeStatus::Decode(c.byte);
  EXPECT_TRUE(decoded.IsValid());
  EXPECT_EQ(decoded.Outcome(), c.outcome);
  EXPECT_EQ(decoded.Stage(), c.stage);
  EXPECT_EQ(decoded, ChallengeStatus(c.outcome, c.stage));
}

constexpr ChallengeStage kNew = ChallengeStage::New;
constexpr ChallengeStage kSeen = ChallengeStage::SeenByChallengee;
constexpr ChallengeStage kBoth = ChallengeStage::SeenByBoth;

// Five outcomes by three stages: ChallengeeLost is 6, so it is stored as 6, 16 or 26. The names
// become part of the test names and must stay unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    OutcomeByStage, StatusByteTest,
    ::testing::Values(StatusCase{"TieNew", ChallengeOutcome::Tie, kNew, 5},
                      StatusCase{"TieSeen", ChallengeOutcome::Tie, kSeen, 15},
                      StatusCase{"TieSeenByBoth", ChallengeOutcome::Tie, kBoth, 25},
                      StatusCase{"LostNew", ChallengeOutcome::ChallengeeLost, kNew, 6},
                      StatusCase{"LostSeen", ChallengeOutcome::ChallengeeLost, kSeen, 16},
                      StatusCase{"LostSeenByBoth", ChallengeOutcome::ChallengeeLost, kBoth, 26},
                      StatusCase{"WonNew", ChallengeOutcome::ChallengeeWon, kNew, 7},
                      StatusCase{"WonSeen", ChallengeOutcome::ChallengeeWon, kSeen, 17},
                      StatusCase{"WonSeenByBoth", ChallengeOutcome::ChallengeeWon, kBoth, 27},
                      StatusCase{"RefusedNew", ChallengeOutcome::Refused, kNew, 8},
                      StatusCase{"RefusedSeen", ChallengeOutcome::Refused, kSeen, 18},
                      StatusCase{"RefusedSeenByBoth", ChallengeOutcome::Refused, kBoth, 28},
                      StatusCase{"WaitingNew", ChallengeOutcome::Waiting, kNew, 9},
                      StatusCase{"WaitingSeen", ChallengeOutcome::Waiting, kSeen, 19},
                      StatusCase{"WaitingSeenByBoth", ChallengeOutcome::Waiting, kBoth, 29}),
    [](const ::testing::TestParamInfo<StatusCase>& param) { return std::string(param.param.name); });

TEST(ChallengeStatusTest, TheStageSaysWhoHasSeenIt) {
  // One outcome with three stages, so the answers can differ only through the stage; a challenge
  // seen by the challenger counts as seen by the challengee as well.
  const ChallengeStatus fresh(ChallengeOutcome::Refused, kNew);
  const ChallengeStatus seen(ChallengeOutcome::Refused, kSeen);
  const ChallengeStatus both(ChallengeOutcome::Refused, kBoth);
  EXPECT_FALSE(fresh.SeenByChallengee());
  EXPECT_FALSE(fresh.SeenByChallenger());
  EXPECT_TRUE(seen.SeenByChallengee());
  EXPECT_FALSE(seen.SeenByChallenger());
  EXPECT_TRUE(both.SeenByChallengee());
  EXPECT_TRUE(both.SeenByChallenger());
}

}  // namespace
}  // namespace kestrine::challenge
