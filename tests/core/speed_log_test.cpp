// The speed the log gives for a call: the one the line is opened at, which a drop file's odd
// speed line does not always give (a negative speed wraps to a large one, which the port holds
// to its fastest; a speed the port does not know runs at the one below it).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/call_rig.h"

namespace kestrine::testing {
namespace {

struct SpeedCase {
  const char* name;
  const char* speedLine;  // line 5 of the drop file
  unsigned used;          // what the line is opened at, and logged
};

void PrintTo(const SpeedCase& c, std::ostream* os) { *os << c.name; }

class SpeedLogTest : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(SpeedLogTest, TheLogGivesTheSpeedTheLineIsOpenedAt) {
  BbsFiles files;
  files.speedLine = GetParam().speedLine;
  CallRig rig(files);
  rig.Caller("x");  // out at the ANSI notice
  EXPECT_EQ(rig.Run(), 0);
  EXPECT_EQ(rig.line.openedSpeed, GetParam().used);
  const std::vector<std::string> events = rig.LogEvents();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front(), "John Smith: call started (COM 1 at " + std::to_string(GetParam().used) + " bit/s)");
}

INSTANTIATE_TEST_SUITE_P(
    SpeedLines, SpeedLogTest,
    ::testing::Values(SpeedCase{"Usual", "2400 BAUD,N,8,1", 2400}, SpeedCase{"Fast", "38400 BAUD,N,8,1", 38400},
                      SpeedCase{"Negative", "-300 BAUD,N,8,1", 57600},
                      SpeedCase{"AboveSixteenBits", "115200 BAUD,N,8,1", 57600},
                      SpeedCase{"NotAClassicRate", "14400 BAUD,N,8,1", 9600},
                      SpeedCase{"BetweenTheFastRates", "28000 BAUD,N,8,1", 28800},
                      SpeedCase{"BelowTheSlowest", "50 BAUD,N,8,1", 110}, SpeedCase{"NoNumber", "BAUD", 110},
                      SpeedCase{"Empty", "", 110}),
    [](const ::testing::TestParamInfo<SpeedCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace kestrine::testing
