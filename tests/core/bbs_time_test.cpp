// What the BBS's minutes limit. As the door always had it, the first call of a day makes the
// day's allowance the smaller of the daily limit (30 here) and the BBS's minutes, and the
// day's later calls keep what is left of it; with BbsTime = this-call the day's allowance is
// the limit, and the BBS's minutes bound the call they come with alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "door/players/player_record.h"
#include "tests/players/player_fixtures.h"
#include "tests/support/call_rig.h"

namespace kestrine::testing {
namespace {

enum class Key { Absent, TheDay, ThisCall };

struct BbsTimeCase {
  const char* name;
  Key key;
  const char* bbsMinutes;
  bool sameDay;     // an earlier call today left the caller 12 of the day's minutes
  int shown;        // the minutes the call starts with
  int16_t stored;   // what the record keeps when he quits at once
};

void PrintTo(const BbsTimeCase& c, std::ostream* os) { *os << c.name; }

BbsFiles Files(const BbsTimeCase& c) {
  BbsFiles files;
  files.bbsMinutes = c.bbsMinutes;
  players::PlayerRecord john = players::testing::Stored("John Smith", 750, 1);
  if (c.sameDay) {
    john.lastDate.Assign("1222");
    john.minutesLeft = 12;
  }
  files.players = RecordBytes(john);
  return files;
}

void Choose(CallRig& rig, Key key) {
  if (key == Key::TheDay) rig.dir.Write("KESTRINE.INI", "BbsTime = the-day\n");
  if (key == Key::ThisCall) rig.dir.Write("KESTRINE.INI", "BbsTime = this-call\n");
}

class BbsTimeTest : public ::testing::TestWithParam<BbsTimeCase> {};

TEST_P(BbsTimeTest, BoundsTheDayOrTheCall) {
  CallRig rig(Files(GetParam()));
  Choose(rig, GetParam().key);
  rig.SignOnKnownCaller();
  std::string shown;
  rig.line.AddStep(0, [&] {
    shown = rig.CallerView().Text(7, 10, 22);
    shown.erase(shown.find_last_not_of(' ') + 1);
    rig.line.SendNow("QY\r");
  });
  EXPECT_EQ(rig.Run(), 0);
  EXPECT_EQ(shown, "Time Left  :  " + std::to_string(GetParam().shown) + " Min.") << rig.CallerView().Dump();
  const std::vector<players::PlayerRecord> saved = rig.SavedPlayers();
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].minutesLeft, GetParam().stored);
  EXPECT_EQ(saved[0].lastDate.Text(), "1222");
}

INSTANTIATE_TEST_SUITE_P(
    Calls, BbsTimeTest,
    ::testing::Values(
        BbsTimeCase{"AbsentFirstCallOneMinute", Key::Absent, "1", false, 1, 1},
        BbsTimeCase{"AbsentFirstCall29", Key::Absent, "29", false, 29, 29},
        BbsTimeCase{"AbsentFirstCall30", Key::Absent, "30", false, 30, 30},
        BbsTimeCase{"AbsentFirstCall60", Key::Absent, "60", false, 30, 30},
        BbsTimeCase{"AbsentSecondCallOneMinute", Key::Absent, "1", true, 12, 12},
        BbsTimeCase{"AbsentSecondCall60", Key::Absent, "60", true, 12, 12},
        BbsTimeCase{"TheDayFirstCallOneMinute", Key::TheDay, "1", false, 1, 1},
        BbsTimeCase{"TheDaySecondCall29", Key::TheDay, "29", true, 12, 12},
        BbsTimeCase{"ThisCallFirstCallOneMinute", Key::ThisCall, "1", false, 1, 30},
        BbsTimeCase{"ThisCallFirstCall29", Key::ThisCall, "29", false, 29, 30},
        BbsTimeCase{"ThisCallFirstCall30", Key::ThisCall, "30", false, 30, 30},
        BbsTimeCase{"ThisCallFirstCall60", Key::ThisCall, "60", false, 30, 30},
        BbsTimeCase{"ThisCallSecondCallOneMinute", Key::ThisCall, "1", true, 1, 12},
        BbsTimeCase{"ThisCallSecondCall29", Key::ThisCall, "29", true, 12, 12},
        BbsTimeCase{"ThisCallSecondCall30", Key::ThisCall, "30", true, 12, 12},
        BbsTimeCase{"ThisCallSecondCall60", Key::ThisCall, "60", true, 12, 12}),
    [](const ::testing::TestParamInfo<BbsTimeCase>& c) { return std::string(c.param.name); });

// A first call of the day that comes with one BBS minute and is ended by it: as the door
// always had it the caller is shut out for the rest of the day; with BbsTime = this-call the
// day's other 29 minutes wait for his next call.
TEST(BbsTime, AFirstCallEndedByItsOneBbsMinuteLeavesTheRestOfTheDayOnlyForThisCall) {
  for (Key key : {Key::Absent, Key::ThisCall}) {
    SCOPED_TRACE(key == Key::Absent ? "no settings file" : "BbsTime = this-call");
    const BbsTimeCase firstCall{"", key, "1", false, 1, 0};
    CallRig rig(Files(firstCall));
    Choose(rig, key);
    rig.SignOnKnownCaller();
    rig.Caller("\x1b", 90'000);  // then nothing until the minute is out
    EXPECT_EQ(rig.Run(), 0);
    const std::vector<std::string> events = rig.LogEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_NE(std::find(events.begin(), events.end(), "John Smith: call ended: time used up"), events.end())
        << ::testing::PrintToString(events);
    ASSERT_EQ(rig.SavedPlayers().size(), 1u);
    EXPECT_EQ(rig.SavedPlayers()[0].minutesLeft, key == Key::Absent ? 0 : 29);
  }
}

}  // namespace
}  // namespace kestrine::testing
