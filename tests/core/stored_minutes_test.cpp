// The minutes a record keeps for the rest of the day: whatever the drop file says (a BBS that
// writes 65535 for "no limit", a negative, a day's worth), and however the call ends, a kill
// at the welcome included, the record holds between none and the day's limit (30 here).
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "door/players/player_record.h"
#include "tests/players/player_fixtures.h"
#include "tests/support/call_rig.h"
#include "tests/support/faulty_file_system.h"

namespace kestrine::testing {
namespace {

enum class CallEnd { Quit, KilledAtTheWelcome };

struct MinutesCase {
  const char* name;
  const char* bbsMinutes;  // line 12 of the drop file
  int16_t stored;          // what a new caller's record keeps
};

void PrintTo(const MinutesCase& c, std::ostream* os) { *os << c.name; }

class StoredMinutesTest : public ::testing::TestWithParam<std::tuple<MinutesCase, CallEnd>> {};

TEST_P(StoredMinutesTest, StayWithinNoneAndTheDaysLimit) {
  const auto& [minutes, end] = GetParam();
  BbsFiles files;
  files.bbsMinutes = minutes.bbsMinutes;
  CallRig rig(files);
  FaultyFileSystem disk;
  rig.disk = &disk;
  if (end == CallEnd::KilledAtTheWelcome) disk.StopWhen("open", rig.dir / "OPEN.POK");
  rig.SignOnNewCaller();
  rig.Caller("QY\r");
  try {
    rig.Run();
  } catch (const SimulatedKill&) {
    EXPECT_EQ(end, CallEnd::KilledAtTheWelcome);
  }
  const std::vector<players::PlayerRecord> saved = rig.SavedPlayers();
  ASSERT_EQ(saved.size(), 1u) << "the new caller is on the disk from his sign-on";
  EXPECT_GE(saved[0].minutesLeft, 0);
  EXPECT_LE(saved[0].minutesLeft, 30);
  EXPECT_EQ(saved[0].minutesLeft, minutes.stored);
}

// 65535, 99999 and 32768 are more than the day's limit, never negative 16-bit numbers that
// would leave nothing.
INSTANTIATE_TEST_SUITE_P(
    DropFiles, StoredMinutesTest,
    ::testing::Combine(::testing::Values(MinutesCase{"NoLimitMark", "65535", 30},
                                         MinutesCase{"FiveDigits", "99999", 30},
                                         MinutesCase{"OnePastSixteenBits", "32768", 30},
                                         MinutesCase{"Negative", "-5", 0}, MinutesCase{"None", "0", 0},
                                         MinutesCase{"AWholeDay", "1440", 30}, MinutesCase{"Usual", "20", 20}),
                       ::testing::Values(CallEnd::Quit, CallEnd::KilledAtTheWelcome)),
    [](const ::testing::TestParamInfo<std::tuple<MinutesCase, CallEnd>>& c) {
      return std::string(std::get<0>(c.param).name) +
             (std::get<1>(c.param) == CallEnd::Quit ? "Quit" : "KilledAtTheWelcome");
    });

}  // namespace
}  // namespace kestrine::testing
