// A record's last date as the door keeps it, month and day with no zeros and no year, and as a
// sysop reads it and types it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "admin/exit_status.h"
#include "admin/value_limits.h"
#include "door/players/player_file.h"
#include "tests/admin/admin_rig.h"

namespace kestrine::admin {
namespace {

using namespace kestrine::admin::testing;
using kestrine::testing::BbsDirectory;

struct Reading {
  const char* name;
  const char* kept;
  const char* reads;
};

void PrintTo(const Reading& c, std::ostream* out) { *out << c.name; }

class KeptDate : public ::testing::TestWithParam<Reading> {};

TEST_P(KeptDate, ReadsAsTheDaysItCanBe) { EXPECT_EQ(DateReadingText(GetParam().kept), GetParam().reads); }

INSTANTIATE_TEST_SUITE_P(
    Admin, KeptDate,
    ::testing::Values(Reading{"FourDigits", "1222", "12-22"}, Reading{"TwoDigits", "13", "01-03"},
                      Reading{"ThreeDigitsEitherWay", "113", "01-13 or 11-03"},
                      Reading{"ThreeDigitsOnlyOneMonth", "131", "01-31"},
                      // 1-01 would need a zero the door never writes; 11-0 is no day.
                      Reading{"AZeroBelongsToTheMonth", "101", "10-01"}, Reading{"AZeroEndsTheDay", "110", "01-10"},
                      Reading{"TheLeapDay", "229", "02-29"}, Reading{"NoSuchDay", "230", "no date"},
                      Reading{"NoSuchMonth", "1301", "no date"}, Reading{"ALeadingZero", "0113", "no date"},
                      Reading{"OneDigit", "1", "no date"}, Reading{"Nothing", "", "no date"},
                      Reading{"NotDigits", "12a", "no date"}),
    [](const ::testing::TestParamInfo<Reading>& param) { return param.param.name; });

// Whatever the sysop types, the text kept reads back as that day (and perhaps one other).
TEST(KeptDates, EveryDayOfTheYearReadsBackAsItself) {
  constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int month = 1; month <= 12; ++month) {
    for (int day = 1; day <= kDays[month - 1]; ++day) {
      char typed[16];
      std::snprintf(typed, sizeof typed, "%02d-%02d", month, day);
      std::string wrong;
      const std::optional<std::string> kept = DoorDate(typed, wrong);
      ASSERT_TRUE(kept) << typed << ": " << wrong;
      const std::vector<std::string> readings = DateReadings(*kept);
      EXPECT_NE(std::find(readings.begin(), readings.end(), typed), readings.end()) << typed << " kept as " << *kept;
    }
  }
}

struct Typed {
  const char* name;
  const char* typed;
  const char* kept;  // null when refused
  const char* wrong;
};

void PrintTo(const Typed& c, std::ostream* out) { *out << c.name; }

class TypedDate : public ::testing::TestWithParam<Typed> {};

TEST_P(TypedDate, IsKeptAsTheDoorKeepsItOrRefusedWithNothingWritten) {
  const Typed& c = GetParam();
  BbsDirectory dir;
  const std::string before = PlayerBytes({{1, "Ann Lee", 500}});
  dir.Write("KESTUSER.DAT", before);
  const AdminResult run = RunAdminIn(dir, {"set", "#1", std::string("date=") + c.typed});
  if (c.kept == nullptr) {
    EXPECT_EQ(run.status, kUsage);
    EXPECT_EQ(run.err, "kestrine-admin: date=" + std::string(c.typed) + ": " + c.wrong +
                           "\nkestrine-admin: nothing was changed\n");
    EXPECT_EQ(dir.Read("KESTUSER.DAT"), before);
    EXPECT_FALSE(dir.Exists(Backup("KESTUSER.DAT")));
    return;
  }
  ASSERT_EQ(run.status, kDone) << run.err;
  const players::PlayerTable table = players::DecodePlayerFile(dir.Read("KESTUSER.DAT"));
  EXPECT_EQ(table.At(1).lastDate.Text(), c.kept);
}

constexpr const char* kForm = "is no date in the form MM-DD";
constexpr const char* kNotReal = "is not a real date";

INSTANTIATE_TEST_SUITE_P(
    Admin, TypedDate,
    ::testing::Values(Typed{"TwoDigitsEach", "12-22", "1222", nullptr}, Typed{"LeadingZeros", "01-03", "13", nullptr},
                      Typed{"OneDigitEach", "1-3", "13", nullptr},
                      Typed{"OneOfTwoDaysKeptAlike", "11-03", "113", nullptr},
                      Typed{"TheLeapDay", "02-29", "229", nullptr},
                      Typed{"February30", "02-30", nullptr, kNotReal}, Typed{"April31", "04-31", nullptr, kNotReal},
                      Typed{"Month13", "13-01", nullptr, kNotReal}, Typed{"Month0", "00-10", nullptr, kNotReal},
                      Typed{"Day0", "12-00", nullptr, kNotReal}, Typed{"NoDash", "1222", nullptr, kForm},
                      Typed{"ASlash", "12/22", nullptr, kForm}, Typed{"ThreeParts", "1-2-3", nullptr, kForm},
                      Typed{"AThreeDigitMonth", "123-1", nullptr, kForm}, Typed{"Nothing", "", nullptr, kForm}),
    [](const ::testing::TestParamInfo<Typed>& param) { return param.param.name; });

struct Shown {
  const char* name;
  const char* kept;
  const char* line;
};

void PrintTo(const Shown& c, std::ostream* out) { *out << c.name; }

class ShownDate : public ::testing::TestWithParam<Shown> {};

TEST_P(ShownDate, GivesTheTextKeptAndItsReading) {
  BbsDirectory dir;
  players::PlayerRecord ann = Record({1, "Ann Lee", 500});
  ann.lastDate.Assign(GetParam().kept);
  dir.Write("KESTUSER.DAT", PlayerBytes(std::vector<players::PlayerRecord>{ann}));
  const AdminResult run = RunAdminIn(dir, {"show", "#1"});
  ASSERT_EQ(run.status, kDone) << run.err;
  EXPECT_NE(run.out.find(std::string("\n  last date           ") + GetParam().line + "\n"), std::string::npos)
      << run.out;
}

INSTANTIATE_TEST_SUITE_P(Admin, ShownDate,
                         ::testing::Values(Shown{"OneReading", "1222", "1222 (12-22)"},
                                           Shown{"TwoReadings", "113", "113 (01-13 or 11-03)"},
                                           Shown{"NoDate", "1299", "1299 (no date)"},
                                           // A record that has not called since a new season.
                                           Shown{"NothingKept", "", "(no date)"}),
                         [](const ::testing::TestParamInfo<Shown>& param) { return param.param.name; });

}  // namespace
}  // namespace kestrine::admin
