// Which record is the caller's at sign-on: the one his name is in, letter case distinct; when
// several hold it, the last of them in the ranking by bank (the lowest bank), as the door
// always chose. A known caller's record is found in the file's bytes while the lock is held
// and the table decoded after it; the call's changes must land on that same record.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "door/players/player_record.h"
#include "tests/players/player_fixtures.h"
#include "tests/support/call_rig.h"

namespace kestrine::testing {
namespace {

using players::testing::Stored;

struct RecordCase {
  const char* name;
  std::vector<players::PlayerRecord> players;
  bool newCaller;
  int16_t his;  // the number of the record the call is played on
};

void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

class CallerRecordTest : public ::testing::TestWithParam<RecordCase> {};

TEST_P(CallerRecordTest, TheCallLandsOnHisRecordAlone) {
  const RecordCase& c = GetParam();
  BbsFiles files;
  files.players = players::testing::FileBytes(c.players);
  CallRig rig(files);
  if (c.newCaller) {
    rig.SignOnNewCaller();
  } else {
    rig.SignOnKnownCaller();
  }
  rig.Caller("QY\r");
  EXPECT_EQ(rig.Run(), 0);
  const std::vector<players::PlayerRecord> saved = rig.SavedPlayers();
  ASSERT_EQ(saved.size(), c.players.size() + (c.newCaller ? 1 : 0));
  for (const players::PlayerRecord& record : saved) {
    // Every stored record is from an earlier day: only the caller's carries today's date.
    const bool today = record.lastDate.Text() == "1222";
    EXPECT_EQ(today, record.number == c.his) << "record " << record.number;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, CallerRecordTest,
    ::testing::Values(
        RecordCase{"OneRecord", {Stored("John Smith", 100, 1), Stored("Anna Short", 700, 2)}, false, 1},
        RecordCase{"TwoRecordsTheLowerBankIsHis",
                   {Stored("John Smith", 500, 1), Stored("Anna Short", 700, 2), Stored("John Smith", 100, 3)},
                   false, 3},
        RecordCase{"TwoRecordsInTheOtherOrder",
                   {Stored("John Smith", 100, 1), Stored("Anna Short", 700, 2), Stored("John Smith", 500, 3)},
                   false, 1},
        RecordCase{"ANameInOtherLettersIsANewPlayer", {Stored("JOHN SMITH", 100, 1)}, true, 2}),
    [](const ::testing::TestParamInfo<RecordCase>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace kestrine::testing
