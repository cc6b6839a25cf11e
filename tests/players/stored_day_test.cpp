// The day of a player's last call as his record keeps it, in the plain form the door always
// wrote and the padded one, and whether it is today.
#include "door/players/stored_day.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace kestrine::players {
namespace {

DateTime Day(int year, int month, int day) { return DateTime{year, month, day, 12, 0, 0, 0}; }

struct TextCase {
  const char* name;
  int month, day;
  const char* plain;
  const char* padded;
};

void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }

class DayText : public ::testing::TestWithParam<TextCase> {};

TEST_P(DayText, IsWrittenInEachForm) {
  const TextCase& c = GetParam();
  EXPECT_EQ((MonthDay{c.month, c.day}.Text(DatesRule::Plain)), c.plain);
  EXPECT_EQ((MonthDay{c.month, c.day}.Text(DatesRule::Padded)), c.padded);
}

// 11 January and 1 November read the same in the plain form, as the player file has always
// kept them; so do 15 January and 5 November, and 22 January and 2 December.
INSTANTIATE_TEST_SUITE_P(
    StoredDay, DayText,
    ::testing::Values(TextCase{"OneDigitEach", 1, 5, "15", "0105"}, TextCase{"TwoDigitsEach", 11, 15, "1115", "1115"},
                      TextCase{"January11", 1, 11, "111", "0111"}, TextCase{"November1", 11, 1, "111", "1101"},
                      TextCase{"January15", 1, 15, "115", "0115"}, TextCase{"November5", 11, 5, "115", "1105"},
                      TextCase{"January22", 1, 22, "122", "0122"}, TextCase{"December2", 12, 2, "122", "1202"}),
    [](const ::testing::TestParamInfo<TextCase>& param) { return param.param.name; });

// The field's six bytes: the length, the characters, zeros, and the year (since 1900) in the
// last byte where the padded form leaves it outside the text.
struct FieldCase {
  const char* name;
  DateTime day;
  DatesRule form;
  std::array<uint8_t, 6> raw;
};

void PrintTo(const FieldCase& c, std::ostream* out) { *out << c.name; }

class StoredField : public ::testing::TestWithParam<FieldCase> {};

TEST_P(StoredField, HoldsTheTextAndThePaddedFormsYear) {
  LastDateField field;
  field.raw = {9, 'J', 'U', 'N', 'K', '!'};
  StoredDay::Of(GetParam().day, GetParam().form).StoreIn(field);
  EXPECT_EQ(field.raw, GetParam().raw);
}

INSTANTIATE_TEST_SUITE_P(
    StoredDay, StoredField,
    ::testing::Values(FieldCase{"PlainAsAlways", Day(2026, 1, 15), DatesRule::Plain, {3, '1', '1', '5', 0, 0}},
                      FieldCase{"PlainFourDigits", Day(2026, 12, 22), DatesRule::Plain, {4, '1', '2', '2', '2', 0}},
                      FieldCase{"Padded", Day(2026, 1, 15), DatesRule::Padded, {4, '0', '1', '1', '5', 126}},
                      FieldCase{"PaddedLastYearItHolds", Day(2155, 12, 31), DatesRule::Padded,
                                {4, '1', '2', '3', '1', 255}},
                      // A year the byte cannot hold is no year: the date compares as the text alone.
                      FieldCase{"PaddedAfterTheLastYear", Day(2156, 12, 31), DatesRule::Padded,
                                {4, '1', '2', '3', '1', 0}}),
    [](const ::testing::TestParamInfo<FieldCase>& param) { return param.param.name; });

// Every day of a leap year, stored in each form and read back from the field.
TEST(StoredDay, EveryDayWrittenInEitherFormReadsBackAsThatDay) {
  constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (DatesRule form : {DatesRule::Plain, DatesRule::Padded}) {
    std::set<std::string> texts;
    for (int month = 1; month <= 12; ++month) {
      for (int day = 1; day <= kDays[month - 1]; ++day) {
        SCOPED_TRACE(std::to_string(month) + "-" + std::to_string(day) +
                     (form == DatesRule::Plain ? " plain" : " padded"));
        const DateTime today = Day(2028, month, day);
        LastDateField field;
        StoredDay::Of(today, form).StoreIn(field);
        const StoredDay kept = StoredDay::Kept(field);
        texts.insert(kept.Text());
        EXPECT_TRUE(kept.IsToday(today, form));
        EXPECT_TRUE(kept.IsToday(today, DatesRule::Padded)) << "padded reads both forms";
        const std::vector<MonthDay> readings = kept.Readings();
        if (form == DatesRule::Padded) {
          EXPECT_EQ(readings, (std::vector<MonthDay>{{month, day}}));
        } else {
          EXPECT_NE(std::find(readings.begin(), readings.end(), MonthDay{month, day}), readings.end());
        }
      }
    }
    // Only the padded form gives each day a text of its own.
    if (form == DatesRule::Padded) {
      EXPECT_EQ(texts.size(), 366u);
    } else {
      EXPECT_LT(texts.size(), 366u);
    }
  }
}

// Whether what a record holds is today, by the form the settings name. A plain text of three
// digits stays ambiguous under padded, and is today on either of its days as it always was,
// so the switch to padded changes nothing on the day it is made: only dates written since
// are one day each.
struct TodayCase {
  const char* name;
  std::array<uint8_t, 6> raw;
  DateTime today;
  bool plain;   // today under Dates = plain
  bool padded;  // today under Dates = padded
};

void PrintTo(const TodayCase& c, std::ostream* out) { *out << c.name; }

class KeptToday : public ::testing::TestWithParam<TodayCase> {};

TEST_P(KeptToday, ByEachForm) {
  LastDateField field;
  field.raw = GetParam().raw;
  const StoredDay kept = StoredDay::Kept(field);
  EXPECT_EQ(kept.IsToday(GetParam().today, DatesRule::Plain), GetParam().plain);
  EXPECT_EQ(kept.IsToday(GetParam().today, DatesRule::Padded), GetParam().padded);
}

INSTANTIATE_TEST_SUITE_P(
    StoredDay, KeptToday,
    ::testing::Values(
        TodayCase{"PlainOnItsDay", {3, '1', '1', '5', 0, 0}, Day(2026, 1, 15), true, true},
        TodayCase{"PlainOnTheOtherDayOfItsText", {3, '1', '1', '5', 0, 0}, Day(2026, 11, 5), true, true},
        TodayCase{"PlainOnAnotherDay", {3, '1', '1', '5', 0, 0}, Day(2026, 1, 16), false, false},
        TodayCase{"PaddedJanuaryOnNovember", {4, '0', '1', '1', '5', 126}, Day(2026, 11, 5), false, false},
        TodayCase{"PaddedNovemberOnJanuary", {4, '1', '1', '0', '5', 126}, Day(2027, 1, 15), false, false},
        TodayCase{"PaddedJanuaryOnDecember", {4, '0', '1', '2', '2', 126}, Day(2026, 12, 2), false, false},
        // The plain form never wrote a leading zero: plain reads it as the door always did.
        TodayCase{"PaddedOnItsDay", {4, '0', '1', '1', '5', 126}, Day(2026, 1, 15), false, true},
        TodayCase{"PaddedTwoDigitsEachOnItsDay", {4, '1', '2', '2', '2', 126}, Day(2026, 12, 22), true, true},
        TodayCase{"PaddedAYearLater", {4, '1', '2', '3', '1', 126}, Day(2027, 12, 31), true, false},
        TodayCase{"PaddedAYearEarlier", {4, '1', '2', '3', '1', 127}, Day(2026, 12, 31), true, false},
        // Written in the plain form before the switch, or by kestrine-admin: no year known.
        TodayCase{"FourDigitsWithoutAYear", {4, '1', '2', '3', '1', 0}, Day(2031, 12, 31), true, true},
        // The bytes after a shorter text were never a year.
        TodayCase{"JunkAfterAPlainText", {3, '1', '1', '5', 'X', 'Y'}, Day(2026, 1, 15), true, true},
        TodayCase{"ALeadingZeroAndNoDay", {4, '0', '1', '3', '2', 0}, Day(2026, 1, 3), false, false},
        TodayCase{"Nothing", {0, 0, 0, 0, 0, 0}, Day(2026, 1, 15), false, false}),
    [](const ::testing::TestParamInfo<TodayCase>& param) { return param.param.name; });

}  // namespace
}  // namespace kestrine::players
