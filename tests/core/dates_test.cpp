// The day of a caller's last call, two whole calls apart: the first writes it, the second reads
// it. The plain form the door always wrote makes two days of a year one text ("115" is 01-15
// and 11-05, "122" is 01-22 and 12-02) and keeps no year, so the second call takes such a day
// for the first one's: a caller who used up his time is shut out, and one who left some
// carries it into the new day. Dates = padded writes MMDD and the year, so only the first
// call's own day is the same day.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "common/settings.h"
#include "door/players/player_record.h"
#include "tests/players/player_fixtures.h"
#include "tests/support/call_rig.h"

namespace kestrine::testing {
namespace {

DateTime Day(int year, int month, int day) { return DateTime{year, month, day, 14, 0, 0, 0}; }

// A call of John Smith on a day with the settings file of form (plain: none), with his
// record as the file holds it; what the call leaves in the player file.
struct Call {
  std::string sent;
  std::vector<players::PlayerRecord> saved;
};

Call CallOn(const DateTime& day, DatesRule form, const std::string& players) {
  BbsFiles files;
  files.players = players;
  CallRig rig(files, day);
  if (form == DatesRule::Padded) rig.dir.Write("KESTRINE.INI", "Dates = padded\n");
  rig.SignOnKnownCaller();
  rig.Caller("Q");
  rig.Caller("Y\r");
  rig.Run();
  return {rig.Sent(), rig.SavedPlayers()};
}

struct TwoCalls {
  const char* name;
  DateTime first;
  DatesRule firstForm;
  const char* written;  // the last date the first call leaves
  DateTime second;
  DatesRule secondForm;
  bool sameDay;                 // the second call takes it for the first one's day
  std::array<uint8_t, 6> kept;  // the last date's field after the second call
};

void PrintTo(const TwoCalls& c, std::ostream* out) { *out << c.name; }

// What the first call leaves of the day's 30 minutes: none (he used them up) or seven.
enum class Left { Nothing, Seven };

void PrintTo(Left left, std::ostream* out) { *out << (left == Left::Nothing ? "used up" : "seven left"); }

class LastDateTest : public ::testing::TestWithParam<std::tuple<TwoCalls, Left>> {};

TEST_P(LastDateTest, TheNextCallIsTheSameDayOnlyOnTheDayWritten) {
  const auto& [c, left] = GetParam();
  constexpr const char* kUsedUp = "I'm Sorry you have used up all of your time for today.";
  const Call first = CallOn(c.first, c.firstForm, RecordBytes(players::testing::Stored("John Smith", 750, 1)));
  ASSERT_EQ(first.saved.size(), 1u);
  players::PlayerRecord john = first.saved[0];
  ASSERT_EQ(john.lastDate.Text(), c.written);
  ASSERT_EQ(john.minutesLeft, 30);
  john.minutesLeft = left == Left::Nothing ? 0 : 7;

  const Call second = CallOn(c.second, c.secondForm, RecordBytes(john));
  ASSERT_EQ(second.saved.size(), 1u);
  const players::PlayerRecord& after = second.saved[0];
  const bool shutOut = c.sameDay && left == Left::Nothing;
  EXPECT_EQ(second.sent.find(kUsedUp) != std::string::npos, shutOut);
  EXPECT_EQ(after.minutesLeft, !c.sameDay ? 30 : left == Left::Nothing ? 0 : 7);
  EXPECT_EQ(after.lastDate.raw, c.kept);
}

constexpr DatesRule kPlain = DatesRule::Plain, kPadded = DatesRule::Padded;

INSTANTIATE_TEST_SUITE_P(
    Calls, LastDateTest,
    ::testing::Combine(
        ::testing::Values(
            TwoCalls{"January15ThenNovember5Plain", Day(2026, 1, 15), kPlain, "115", Day(2026, 11, 5), kPlain, true,
                     {3, '1', '1', '5', 0, 0}},
            TwoCalls{"January15ThenNovember5Padded", Day(2026, 1, 15), kPadded, "0115", Day(2026, 11, 5), kPadded,
                     false, {4, '1', '1', '0', '5', 126}},
            TwoCalls{"November5ThenJanuary15Plain", Day(2026, 11, 5), kPlain, "115", Day(2027, 1, 15), kPlain, true,
                     {3, '1', '1', '5', 0, 0}},
            TwoCalls{"November5ThenJanuary15Padded", Day(2026, 11, 5), kPadded, "1105", Day(2027, 1, 15), kPadded,
                     false, {4, '0', '1', '1', '5', 127}},
            TwoCalls{"January22ThenDecember2Plain", Day(2026, 1, 22), kPlain, "122", Day(2026, 12, 2), kPlain, true,
                     {3, '1', '2', '2', 0, 0}},
            TwoCalls{"January22ThenDecember2Padded", Day(2026, 1, 22), kPadded, "0122", Day(2026, 12, 2), kPadded,
                     false, {4, '1', '2', '0', '2', 126}},
            TwoCalls{"December2ThenJanuary22Plain", Day(2026, 12, 2), kPlain, "122", Day(2027, 1, 22), kPlain, true,
                     {3, '1', '2', '2', 0, 0}},
            TwoCalls{"December2ThenJanuary22Padded", Day(2026, 12, 2), kPadded, "1202", Day(2027, 1, 22), kPadded,
                     false, {4, '0', '1', '2', '2', 127}},
            TwoCalls{"December31AYearLaterPlain", Day(2026, 12, 31), kPlain, "1231", Day(2027, 12, 31), kPlain, true,
                     {4, '1', '2', '3', '1', 0}},
            TwoCalls{"December31AYearLaterPadded", Day(2026, 12, 31), kPadded, "1231", Day(2027, 12, 31), kPadded,
                     false, {4, '1', '2', '3', '1', 127}},
            TwoCalls{"TheSameDayPlain", Day(2026, 12, 22), kPlain, "1222", Day(2026, 12, 22), kPlain, true,
                     {4, '1', '2', '2', '2', 0}},
            TwoCalls{"TheSameDayPadded", Day(2026, 1, 5), kPadded, "0105", Day(2026, 1, 5), kPadded, true,
                     {4, '0', '1', '0', '5', 126}},
            // The day the sysop chooses padded changes nothing: a plain date of today is today.
            TwoCalls{"PlainThenPaddedTheSameDay", Day(2026, 1, 15), kPlain, "115", Day(2026, 1, 15), kPadded, true,
                     {3, '1', '1', '5', 0, 0}},
            // A plain date read under padded is as ambiguous as ever: only a call since makes it one day.
            TwoCalls{"PlainThenPaddedTheOtherDayOfItsText", Day(2026, 1, 15), kPlain, "115", Day(2026, 11, 5),
                     kPadded, true, {3, '1', '1', '5', 0, 0}},
            TwoCalls{"PlainThenPaddedANewDay", Day(2026, 1, 15), kPlain, "115", Day(2026, 1, 16), kPadded, false,
                     {4, '0', '1', '1', '6', 126}},
            // Plain reads as the door always did, which never wrote a leading zero.
            TwoCalls{"PaddedThenPlainTheSameDay", Day(2026, 1, 15), kPadded, "0115", Day(2026, 1, 15), kPlain, false,
                     {3, '1', '1', '5', 0, 0}}),
        ::testing::Values(Left::Nothing, Left::Seven)),
    [](const ::testing::TestParamInfo<std::tuple<TwoCalls, Left>>& param) {
      return std::string(std::get<0>(param.param).name) +
             (std::get<1>(param.param) == Left::Nothing ? "UsedUp" : "SevenLeft");
    });

// A new caller's record is made with today in the form the settings name.
TEST(LastDate, ANewCallersRecordHasTodayInThePaddedForm) {
  CallRig rig(BbsFiles{}, Day(2026, 1, 15));
  rig.dir.Write("KESTRINE.INI", "Dates = padded\n");
  rig.SignOnNewCaller();
  rig.Caller("Q");
  rig.Caller("Y\r");
  rig.Run();
  const std::vector<players::PlayerRecord> saved = rig.SavedPlayers();
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].lastDate.raw, (std::array<uint8_t, 6>{4, '0', '1', '1', '5', 126}));
  EXPECT_EQ(saved[0].minutesLeft, 30) << "the new player's day is today";
}

}  // namespace
}  // namespace kestrine::testing
