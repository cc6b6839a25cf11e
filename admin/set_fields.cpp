/*
 * Changes a player's record from FIELD=VALUE texts by way of one table that pairs each field name
 * with a setter. ApplyAssignments finds the row, and its setter reads the value, checks the range
 * and stores it in a working copy, which replaces the caller's record once everything has passed.
 * A setter answers with nothing, or with the end of an error sentence that ApplyAssignments begins
 * with the name and value. SettableFields lists the same table, so a row added there shows up in
 * the messages too.
 */
#include "admin/set_fields.h"

#include <functional>
#include <optional>

#include "admin/value_limits.h"
#include "common/money_text.h"
#include "common/numbers.h"
#include "door/players/bank_limits.h"

namespace kestrine::admin {

namespace {

using players::PlayerRecord;
// Sets the field from the value's text; no value on success, or what is wrong.
using Setter = std::function<std::optional<std::string>(PlayerRecord&, std::string_view)>;

// Amounts that are never below zero: the bank and the largest win and loss.
std::optional<std::string> Money(Real48& field, std::string_view text) {
  const std::optional<double> value = ReadDecimalNumber(text);
  if (!value) return "is no amount";
  const Real48 amount = Real48::FromDouble(*value);
  // The limits are tested on the converted Real48, the value that gets stored, not on the double
  // it came from.
  if (!BankInLimits(amount)) return "must be from 0 to " + MoneyText(players::BankCeiling(), 0);
  field = amount;
  return std::nullopt;
}

// The cast that stores the value checks nothing, so largest must fit in Field. With UINT16_MAX,
// 65535 is stored and 65536 is refused with "must be from 0 to 65535".
template <typename Field>
std::optional<std::string> Count(Field& field, std::string_view text, int largest) {
  const std::optional<int32_t> value = ReadWholeNumber(text);
  if (!value) return "is no whole number";
  if (*value < 0 || *value > largest) return "must be from 0 to " + std::to_string(largest);
  field = static_cast<Field>(*value);
  return std::nullopt;
}

struct Field {
  std::string_view name;
  Setter set;
};

// The fields, a date kept in the form dates names.
std::vector<Field> Fields(DatesRule dates) {
  return {
      {"bank", [](PlayerRecord& r, std::string_view v) { return Money(r.bank, v); }},
      {"minutes", [](PlayerRecord& r, std::string_view v) { return Count(r.minutesLeft, v, INT16_MAX); }},
      {"date",
       [dates](PlayerRecord& r, std::string_view v) -> std::optional<std::string> {
         std::string wrong;
         const std::optional<std::string> date = DoorDate(v, dates, wrong);
         if (!date) return wrong;
         r.lastDate.Assign(*date);
         return std::nullopt;
       }},
      {"games", [](PlayerRecord& r, std::string_view v) { return Count(r.gamesPlayed, v, UINT16_MAX); }},
      {"played", [](PlayerRecord& r, std::string_view v) { return Count(r.handsPlayed, v, UINT16_MAX); }},
      {"won", [](PlayerRecord& r, std::string_view v) { return Count(r.handsWon, v, UINT16_MAX); }},
      {"largest-win", [](PlayerRecord& r, std::string_view v) { return Money(r.largestWin, v); }},
      {"largest-loss", [](PlayerRecord& r, std::string_view v) { return Money(r.largestLoss, v); }},
      {"earnings",
       [](PlayerRecord& r, std::string_view v) -> std::optional<std::string> {
         // Net winnings in challenges may be below zero.
         const std::optional<double> value = ReadDecimalNumber(v);
         if (!value) return "is no amount";
         const Real48 amount = Real48::FromDouble(*value);
         if (!EarningsInLimits(amount)) {
           return "must lie within " + MoneyText(players::BankCeiling(), 0) + " either way";
         }
         r.challengeEarnings = amount;
         return std::nullopt;
       }},
  };
}

}  // namespace

bool ApplyAssignments(PlayerRecord& record, const std::vector<std::string>& assignments, DatesRule dates,
                      std::vector<std::string>& problems) {
  const std::vector<Field> fields = Fields(dates);
  // Setters write to this copy alone. With "bank=100 won=x" the copy gets its bank, won fails, and
  // record keeps both old values.
  PlayerRecord changed = record;
  for (const std::string& assignment : assignments) {
    const std::size_t equals = assignment.find('=');
    // Without an equals sign this takes the whole text, so a bare "bank" does find its field; the
    // npos test below is what turns it down. That test also keeps equals + 1 from wrapping to 0
    // and making the whole text the value.
    const std::string name = assignment.substr(0, equals);
    const Field* field = nullptr;
    for (const Field& candidate : fields) {
      if (candidate.name == name) field = &candidate;
    }
    if (equals == std::string::npos || field == nullptr) {
      problems.push_back("\"" + assignment + "\": not FIELD=VALUE with FIELD one of " + SettableFields());
      continue;
    }
    const std::string value = assignment.substr(equals + 1);
    if (std::optional<std::string> wrong = field->set(changed, value)) {
      problems.push_back(name + "=" + value + ": " + *wrong);
    }
  }
  // Compared after all assignments, so their order does not matter: with 10 hands played, "won=20
  // played=30" passes although 20 is above 10 halfway through.
  if (changed.handsWon > changed.handsPlayed && problems.empty()) {
    problems.push_back("more hands won (" + std::to_string(changed.handsWon) + ") than played (" +
                       std::to_string(changed.handsPlayed) + ")");
  }
  if (!problems.empty()) return false;
  record = changed;
  return true;
}

std::string SettableFields() {
  std::string names;
  // The names are the same under every dates rule; one is passed just to build the table.
  for (const Field& field : Fields(DatesRule::Plain)) names += (names.empty() ? "" : ", ") + std::string(field.name);
  return names;
}

}  // namespace kestrine::admin
