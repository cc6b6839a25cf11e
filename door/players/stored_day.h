#pragma once
// The day of a player's last call as his record's lastDate keeps it. The door has always
// written month then day with no zeros and no year ("115"), a text that two days of a year
// can share (01-15 and 11-05). The padded form writes MMDD ("0115", "1105"), one text a day.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/clock.h"
#include "common/pstring.h"
#include "common/settings.h"
#include "door/players/player_record.h"

namespace kestrine::players {

using LastDateField = PStringField<kLastDateLength>;

// A month and a day of it, with no year.
struct MonthDay {
  int month = 0;
  int day = 0;

  // A day of some year: 02-29 is one, as no year is known to refuse it.
  bool Real() const;
  // The text in a form: plain "115", padded "0115".
  std::string Text(DatesRule form) const;
  friend bool operator==(const MonthDay&, const MonthDay&) = default;
};

class StoredDay {
 public:
  // The day as the door writes it in form.
  static StoredDay Of(const DateTime& day, DatesRule form);
  // What a record's field holds.
  static StoredDay Kept(const LastDateField& field);
  // A text alone: as a sysop sees it or types it.
  static StoredDay FromText(std::string_view text);

  const std::string& Text() const { return text_; }
  // Four digits with a leading zero, or a real MMDD: one day. Four digits the plain form
  // writes are a real MMDD too, and read alike either way.
  bool Padded() const;
  // The days the text can be, earlier month first: none when it is no date, one for a padded
  // text, and two for a plain one that cuts either way ("115": 01-15 and 11-05).
  std::vector<MonthDay> Readings() const;
  // Whether it names today. Plain reads as the door always has: its text is today's plain
  // text. Padded reads a padded text as its day, and a plain one as the door always has, so
  // the switch to padded changes nothing on the day it is made (a plain "115" stays today on
  // both 01-15 and 11-05).
  bool IsToday(const DateTime& today, DatesRule form) const;
  // Puts it into a record's field: the text, zeros after it.
  void StoreIn(LastDateField& field) const;

 private:
  explicit StoredDay(std::string text) : text_(std::move(text)) {}

  std::string text_;
};

}  // namespace kestrine::players
