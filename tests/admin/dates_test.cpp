// A record's last date as the door keeps it, plain (month and day with no zeros and no year) or
// padded (MMDD), and as a sysop reads it and types it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "admin/exit_status.h"
#include "admin/value_limits.h"
#include "door/players/player_file.h"
#include "tests/admin/admin_rig.h"

namespace kestrine::admin {
namespace {

using namespace kestrine::admin::testing;
using kestrine::testing::BbsDirectory;

// Checks the conversion between the short date text in a player record and the MM-DD form a sysop
// uses, in both directions. The first tests call the conversion functions directly, over chosen
// texts and then over each day of a leap year. The later ones go through the set and show commands
// on a scratch player file, so they also cover the settings file, the refusal messages and the
// bytes left in the record. The plain form can be ambiguous, which is why a kept text may have two
// readings while a typed date has one kept text per form.
struct Reading {
  const char* name;
  const char* kept;
  const char* reads;
};

void PrintTo(const Reading& c, std::ostream* out) { *out << c.name; }

class KeptDate : public ::testing::TestWithParam<Reading> {};

// A kept text is split into month and day in each way that gives a real date, and the readings are
// joined with "or". For example 113 splits as 1 and 13 or as 11 and 3, both real, while 131 splits
// as 1 and 31 or as 13 and 1, and there is no month 13.
TEST_P(KeptDate, ReadsAsTheDaysItCanBe) { EXPECT_EQ(DateReadingText(GetParam().kept), GetParam().reads); }

INSTANTIATE_TEST_SUITE_P(
    Admin, KeptDate,
    ::testing::Values(Reading{"FourDigits", "1222", "12-22"}, Reading{"TwoDigits", "13", "01-03"},
                      Reading{"ThreeDigitsEitherWay", "113", "01-13 or 11-03"},
                      Reading{"ThreeDigitsOnlyOneMonth", "131", "01-31"},
                      // 1-01 would need a zero the door never writes; 11-0 is no day.
                      Reading{"AZeroBelongsToTheMonth", "101", "10-01"}, Reading{"AZeroEndsTheDay", "110", "01-10"},
                      Reading{"TheLeapDay", "229", "02-29"}, Reading{"NoSuchDay", "230", "no date"},
                      Reading{"NoSuchMonth", "1301", "no date"},
                      // The padded form: four digits, one day each.
                      Reading{"PaddedJanuary", "0113", "01-13"}, Reading{"PaddedNovember", "1103", "11-03"},
                      Reading{"PaddedTheLeapDay", "0229", "02-29"}, Reading{"PaddedNoSuchDay", "0230", "no date"},
                      Reading{"PaddedMonthZero", "0013", "no date"}, Reading{"OneDigit", "1", "no date"},
                      Reading{"Nothing", "", "no date"}, Reading{"NotDigits", "12a", "no date"}),
    [](const ::testing::TestParamInfo<Reading>& param) { return param.param.name; });

// Whatever the sysop types, the text kept reads back as that day: in the plain form perhaps
// as one other too, in the padded form as that day alone.
TEST(KeptDates, EveryDayOfTheYearReadsBackAsItselfInEitherForm) {
  // February has 29 days here because the typed date carries no year, so the leap day has to be
  // accepted.
  constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (DatesRule form : {DatesRule::Plain, DatesRule::Padded}) {
    for (int month = 1; month <= 12; ++month) {
      for (int day = 1; day <= kDays[month - 1]; ++day) {
        char typed[16];
        // Two digits each, the same form the readings come in, so the strings can be compared
        // directly below.
        std::snprintf(typed, sizeof typed, "%02d-%02d", month, day);
        std::string wrong;
        const std::optional<std::string> kept = DoorDate(typed, form, wrong);
        ASSERT_TRUE(kept) << typed << ": " << wrong;
        const std::vector<std::string> readings = DateReadings(*kept);
        if (form == DatesRule::Padded) {
          // Comparing the whole list also proves that there is no second reading.
          EXPECT_EQ(readings, std::vector<std::string>{typed}) << typed << " kept as " << *kept;
        } else {
          // Only membership can be asked for in the plain form: 01-15 is kept as 115, which also
          // reads as 11-05.
          EXPECT_NE(std::find(readings.begin(), readings.end(), typed), readings.end())
              << typed << " kept as " << *kept;
        }
      }
    }
  }
}

// A row is either accepted in both forms, with the two kept texts set and no reason, or refused in
// both, with null texts and a reason. The reason must be set on a refused row, because the test
// appends it to the expected message.
struct Typed {
  const char* name;
  const char* typed;
  const char* plain;   // kept without a settings file; null when refused
  const char* padded;  // kept with Dates = padded
  const char* wrong;
};

void PrintTo(const Typed& c, std::ostream* out) { *out << c.name; }

class TypedDate : public ::testing::TestWithParam<std::tuple<Typed, DatesRule>> {};

TEST_P(TypedDate, IsKeptAsTheDoorKeepsItOrRefusedWithNothingWritten) {
  const auto& [c, form] = GetParam();
  BbsDirectory dir;
  // Without this file the directory has no settings, and the plain form applies.
  if (form == DatesRule::Padded) dir.Write("KESTRINE.INI", "Dates = padded\n");
  // 12-21 of 2026, as the door writes it with Dates = padded.
  players::PlayerRecord ann = Record({1, "Ann Lee", 500});
  // The length 4, the four characters, then the year counted from 1900: 1900 + 126 = 2026. The
  // year starts out nonzero so that the last check can tell a cleared byte from one never touched.
  ann.lastDate.raw = {4, '1', '2', '2', '1', 126};
  const std::string before = PlayerBytes(std::vector<players::PlayerRecord>{ann});
  dir.Write("KESTUSER.DAT", before);
  const AdminResult run = RunAdminIn(dir, {"set", "#1", std::string("date=") + c.typed});
  const char* kept = form == DatesRule::Padded ? c.padded : c.plain;
  if (kept == nullptr) {
    // A bad date counts as a wrong command line. It must be refused before anything is written, so
    // neither the player file nor a backup of it may show a trace.
    EXPECT_EQ(run.status, kUsage);
    EXPECT_EQ(run.err, "kestrine-admin: date=" + std::string(c.typed) + ": " + c.wrong +
                           "\nkestrine-admin: nothing was changed\n");
    EXPECT_EQ(dir.Read("KESTUSER.DAT"), before);
    EXPECT_FALSE(dir.Exists(Backup("KESTUSER.DAT")));
    return;
  }
  // Stop here on failure, or the checks below would read a record the command never changed.
  ASSERT_EQ(run.status, kDone) << run.err;
  const players::PlayerTable table = players::DecodePlayerFile(dir.Read("KESTUSER.DAT"));
  EXPECT_EQ(table.At(1).lastDate.Text(), kept);
  // A date the sysop types has no year, and the old one went with the old date: the door
  // compares it as the text alone.
  EXPECT_EQ(table.At(1).lastDate.raw.back(), 0);
}

// The text does not have the shape of one or two digits, a dash, and one or two digits: 123-1
// fails here on its length, before any question of whether such a month exists.
constexpr const char* kForm = "is no date in the form MM-DD";
// The shape is right but the calendar has no such day, as with 00-10 or 04-31.
constexpr const char* kNotReal = "is not a real date";

// Each row runs in both forms. The rows named KeptAlike are the ones where plain loses
// information: 01-15 and 11-05 are both kept as 115, but padded keeps them apart as 0115 and 1105.
INSTANTIATE_TEST_SUITE_P(
    Admin, TypedDate,
    ::testing::Combine(
        ::testing::Values(Typed{"TwoDigitsEach", "12-22", "1222", "1222", nullptr},
                          Typed{"LeadingZeros", "01-03", "13", "0103", nullptr},
                          Typed{"OneDigitEach", "1-3", "13", "0103", nullptr},
                          Typed{"JanuaryKeptAlikeWithNovember", "01-15", "115", "0115", nullptr},
                          Typed{"NovemberKeptAlikeWithJanuary", "11-05", "115", "1105", nullptr},
                          Typed{"December2KeptAlikeWithJanuary22", "12-02", "122", "1202", nullptr},
                          Typed{"TheLeapDay", "02-29", "229", "0229", nullptr},
                          Typed{"February30", "02-30", nullptr, nullptr, kNotReal},
                          Typed{"April31", "04-31", nullptr, nullptr, kNotReal},
                          Typed{"Month13", "13-01", nullptr, nullptr, kNotReal},
                          Typed{"Month0", "00-10", nullptr, nullptr, kNotReal},
                          Typed{"Day0", "12-00", nullptr, nullptr, kNotReal},
                          Typed{"NoDash", "1222", nullptr, nullptr, kForm},
                          Typed{"ASlash", "12/22", nullptr, nullptr, kForm},
                          Typed{"ThreeParts", "1-2-3", nullptr, nullptr, kForm},
                          Typed{"AThreeDigitMonth", "123-1", nullptr, nullptr, kForm},
                          Typed{"Nothing", "", nullptr, nullptr, kForm}),
        ::testing::Values(DatesRule::Plain, DatesRule::Padded)),
    [](const ::testing::TestParamInfo<std::tuple<Typed, DatesRule>>& param) {
      // The row's name alone would occur twice, once per form, and test names must be unique.
      return std::string(std::get<0>(param.param).name) +
             (std::get<1>(param.param) == DatesRule::Padded ? "Padded" : "Plain");
    });

struct Shown {
  const char* name;
  const char* kept;
  // What follows the label on the line: the kept text with its reading in brackets, or the
  // bracketed part alone when nothing is kept.
  const char* line;
};

void PrintTo(const Shown& c, std::ostream* out) { *out << c.name; }

class ShownDate : public ::testing::TestWithParam<Shown> {};

TEST_P(ShownDate, GivesTheTextKeptAndItsReading) {
  BbsDirectory dir;
  players::PlayerRecord ann = Record({1, "Ann Lee", 500});
  // The text is put straight into the record, so that even one set would refuse, such as 1299, can
  // be shown.
  ann.lastDate.Assign(GetParam().kept);
  dir.Write("KESTUSER.DAT", PlayerBytes(std::vector<players::PlayerRecord>{ann}));
  const AdminResult run = RunAdminIn(dir, {"show", "#1"});
  ASSERT_EQ(run.status, kDone) << run.err;
  // The line ends on both sides make this match the complete line, so extra text after the reading
  // would fail. The spaces after the label are part of the match too, and a change to the column
  // width in show has to be made here as well.
  EXPECT_NE(run.out.find(std::string("\n  last date           ") + GetParam().line + "\n"), std::string::npos)
      << run.out;
}

INSTANTIATE_TEST_SUITE_P(Admin, ShownDate,
                         ::testing::Values(Shown{"OneReading", "1222", "1222 (12-22)"},
                                           Shown{"TwoReadings", "113", "113 (01-13 or 11-03)"},
                                           Shown{"Padded", "0113", "0113 (01-13)"},
                                           Shown{"NoDate", "1299", "1299 (no date)"},
                                           // A record that has not called since a new season.
                                           Shown{"NothingKept", "", "(no date)"}),
                         [](const ::testing::TestParamInfo<Shown>& param) { return param.param.name; });

}  // namespace
}  // namespace kestrine::admin
