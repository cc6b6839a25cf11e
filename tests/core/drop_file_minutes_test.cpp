// The BBS's minutes on line 12 of DORINFO1.DEF, as the day's limit of the configuration's
// LIMIT line bounds them: a count above the limit (a BBS's 65535 for no limit of its own)
// stands for the limit and never wraps into a negative count, and a drop file without the
// line leaves the limit.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "door/core/drop_file.h"
#include "tests/support/call_rig.h"

namespace kestrine::core {
namespace {

constexpr int16_t kLimit = 30;

struct MinutesCase {
  const char* name;
  std::optional<std::string> line;  // none: the drop file ends before line 12
  int16_t minutes;
};

void PrintTo(const MinutesCase& c, std::ostream* os) { *os << c.name; }

std::vector<std::string> DropLines(const std::optional<std::string>& minutes) {
  std::vector<std::string> lines = {"BBS", "SYS", "OP", "COM1", "2400", "0", "JOHN", "SMITH", "TOWN", "1", "100"};
  if (minutes) lines.push_back(*minutes);
  return lines;
}

class DropFileMinutesTest : public ::testing::TestWithParam<MinutesCase> {};

TEST_P(DropFileMinutesTest, StayWithinTheDaysLimitWithoutWrapping) {
  DoorConfig config;
  config.dailyLimit = kLimit;
  EXPECT_EQ(ParseDropFile(DropLines(GetParam().line), config).bbsMinutes, GetParam().minutes);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, DropFileMinutesTest,
    ::testing::Values(MinutesCase{"NoLimitMark", "65535", kLimit}, MinutesCase{"FiveDigits", "99999", kLimit},
                      MinutesCase{"OnePastSixteenBits", "32768", kLimit},
                      MinutesCase{"MoreThanThirtyTwoBits", "99999999999", kLimit},
                      MinutesCase{"HexadecimalNoLimitMark", "$FFFF", kLimit},
                      MinutesCase{"MissingLine", std::nullopt, kLimit}, MinutesCase{"AtTheLimit", "30", 30},
                      MinutesCase{"Usual", "20", 20}, MinutesCase{"None", "0", 0},
                      // A negative count leaves nothing, as it always did; never a large one.
                      MinutesCase{"MinusOne", "-1", -1},
                      MinutesCase{"FarBelowSixteenBits", "-99999999999", -32768},
                      MinutesCase{"NoNumber", "lots", 0}, MinutesCase{"EmptyLine", "", 0}),
    [](const ::testing::TestParamInfo<MinutesCase>& param) { return std::string(param.param.name); });

// The limit bounds them, whatever it is.
TEST(DropFileMinutes, AreBoundByTheConfigurationsLimit) {
  for (int16_t limit : {int16_t{0}, int16_t{5}, int16_t{99}}) {
    SCOPED_TRACE(limit);
    DoorConfig config;
    config.dailyLimit = limit;
    EXPECT_EQ(ParseDropFile(DropLines("65535"), config).bbsMinutes, limit);
    EXPECT_EQ(ParseDropFile(DropLines(std::nullopt), config).bbsMinutes, limit);
    EXPECT_EQ(ParseDropFile(DropLines("3"), config).bbsMinutes, std::min<int16_t>(3, limit));
  }
}

}  // namespace
}  // namespace kestrine::core

namespace kestrine::testing {
namespace {

// A whole call of a new caller whose drop file has no line 12: the day's limit of 30 from
// the configuration is his to play and to keep, not a time used up at once.
TEST(DropFileMinutesCall, ADropFileWithoutTheMinutesLineGivesTheDaysLimit) {
  CallRig rig;
  rig.dir.Write("DORINFO1.DEF",
                "TEST BBS\r\nSYS\r\nOP\r\nCOM1\r\n2400 BAUD,N,8,1\r\n0\r\nJOHN\r\nSMITH\r\nTOWN\r\n1\r\n100\r\n");
  rig.SignOnNewCaller();
  rig.Caller("QY\r");
  EXPECT_EQ(rig.Run(), 0);
  EXPECT_EQ(rig.LogEvents().back(), "John Smith: call ended: quit");
  const std::vector<players::PlayerRecord> saved = rig.SavedPlayers();
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].minutesLeft, 30);
}

}  // namespace
}  // namespace kestrine::testing
