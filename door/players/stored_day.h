#pragma once
// The day of a player's last call as his record's lastDate keeps it. The door has always
// written month then day with no zeros and no year ("115"), a text that two days of a year
// can share (01-15 and 11-05). The padded form writes MMDD ("0115", "1105"), one text a day,
// and keeps the year in the field's last byte, which a text of four characters leaves
// outside its length, where no reader of the string looks. Plain never reads that byte: in a
// record another program wrote it may be anything, and plain is the door as it always was.
#include <cstdint>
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
  // The day as the door writes it in form; the padded form carries the year.
  static StoredDay Of(const DateTime& day, DatesRule form);
  // What a record's field holds.
  static StoredDay Kept(const LastDateField& field);
  // A text alone, with no year: as a sysop sees it or types it.
  static StoredDay FromText(std::string_view text);

  const std::string& Text() const { return text_; }
  // Four digits with a leading zero, or a real MMDD: one day. Four digits the plain form
  // writes are a real MMDD too, and read alike either way.
  bool Padded() const;
  // The days the text can be, earlier month first: none when it is no date, one for a padded
  // text, and two for a plain one that cuts either way ("115": 01-15 and 11-05).
  std::vector<MonthDay> Readings() const;
  // Whether it names today. Plain reads as the door always has: its text is today's plain
  // text, and the year is not looked at. Padded reads a padded text as its day, and of its
  // year when it has one, and a plain one as the door always has, so the switch to padded
  // changes nothing on the day it is made (a plain "115" stays today on both 01-15 and 11-05).
  bool IsToday(const DateTime& today, DatesRule form) const;
  // Puts it into a record's field: the text, zeros after it, and the year where it has one.
  void StoreIn(LastDateField& field) const;

 private:
  StoredDay(std::string text, uint8_t year) : text_(std::move(text)), year_(year) {}

  std::string text_;
  uint8_t year_ = 0;  // years since 1900, as C's tm_year counts them; 0 when not known
};

}  // namespace kestrine::players
