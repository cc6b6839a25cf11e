// list: the players as a table, or as CSV or JSON for scripts.
#include <algorithm>
#include <numeric>
#include <sstream>
#include <vector>

#include "admin/commands.h"
#include "admin/exit_status.h"
#include "admin/text_output.h"
#include "admin/value_limits.h"
#include "common/ascii.h"
#include "common/money_text.h"
#include "door/players/ranking.h"

namespace kestrine::admin {

namespace {

// Points into the player table, so the table must outlive the rows and must not change while they
// are in use.
struct Row {
  int place = 0;  // by bank, largest first
  const players::PlayerRecord* record = nullptr;
};

// Places by bank, ties in file order (the door's own sort leaves ties in no set order).
std::vector<Row> PlacedRows(const players::PlayerTable& table) {
  std::vector<Row> rows;
  for (const players::PlayerRecord& record : table.players()) rows.push_back({0, &record});
  // Stable, so that players with equal banks keep their file order and get the same places on
  // every run.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const Row& a, const Row& b) { return a.record->bank > b.record->bank; });
  // Ties do not share a place: banks of 500, 300 and 300 get places 1, 2 and 3.
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i].place = static_cast<int>(i + 1);
  return rows;
}

// Expects rows already in bank order, as PlacedRows leaves them. Each sort is stable, so players
// equal in the chosen key stay ordered by bank. The place moves with its row and is not counted
// anew.
void SortRows(std::vector<Row>& rows, SortKey key) {
  auto by = [&](auto less) { std::stable_sort(rows.begin(), rows.end(), less); };
  switch (key) {
    // Nothing to do: the rows arrive in this order.
    case SortKey::Bank: break;
    case SortKey::Average:
      by([](const Row& a, const Row& b) {
        return players::WinningAverage(*a.record) > players::WinningAverage(*b.record);
      });
      break;
    case SortKey::Name:
      by([](const Row& a, const Row& b) {
        // Both names are raised to upper case for the comparison alone, so "bob" sorts before
        // "Carl"; the name shown keeps its letters.
        return AsciiUpper(a.record->name.Text()) < AsciiUpper(b.record->name.Text());
      });
      break;
    case SortKey::Number: by([](const Row& a, const Row& b) { return a.record->number < b.record->number; }); break;
  }
}

struct Column {
  const char* heading;
  std::size_t width;
  bool left;
};

// The last date as the door keeps it, then as it reads (two readings at most).
const Column kColumns[] = {{"Place", 5, false},  {"No.", 5, false},     {"Name", 36, true},    {"Bank", 16, false},
                           {"Played", 6, false}, {"Won", 6, false},     {"Average", 7, false}, {"Games", 6, false},
                           {"Last", 5, true},    {"Read as", 14, true}, {"Min", 6, false}};

// The order of these values is a contract: kColumns, kKeys and the positions in IsText all follow
// it, and the writers index them without a bounds check. A field added or moved here must be
// changed there too. The bank is the one value whose form depends on forScripts.
std::vector<std::string> Fields(const Row& row, bool forScripts) {
  const players::PlayerRecord& r = *row.record;
  return {std::to_string(row.place),
          std::to_string(r.number),
          ShownPlayerName(r),
          forScripts ? PlainMoney(r.bank) : MoneyText(r.bank, 0),
          std::to_string(r.handsPlayed),
          std::to_string(r.handsWon),
          AverageText(r),
          std::to_string(r.gamesPlayed),
          ShownText(r.lastDate.Text()),
          DateReadingText(r.lastDate.Text()),
          std::to_string(r.minutesLeft)};
}

void WriteTable(std::ostream& out, const std::vector<Row>& rows) {
  auto line = [&](const std::vector<std::string>& fields) {
    std::string text;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (i > 0) text += ' ';
      text += kColumns[i].left ? PadRight(fields[i], kColumns[i].width) : PadLeft(fields[i], kColumns[i].width);
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    out << text << "\n";
  };
  std::vector<std::string> headings;
  for (const Column& column : kColumns) headings.push_back(column.heading);
  line(headings);
  for (const Row& row : rows) line(Fields(row, false));
  out << rows.size() << (rows.size() == 1 ? " player\n" : " players\n");
}

// These serve both as the CSV heading line and as the JSON member names, so renaming one changes
// both formats for scripts that read them.
const char* const kKeys[] = {"place",           "number", "name",      "bank",           "hands_played", "hands_won",
                             "winning_average", "games",  "last_date", "last_date_read", "minutes_left"};

// The texts (the name, the date and its reading); every other field is a number.
bool IsText(std::size_t field) { return field == 2 || field == 8 || field == 9; }

void WriteCsv(std::ostream& out, const std::vector<Row>& rows) {
  for (std::size_t i = 0; i < std::size(kKeys); ++i) out << (i ? "," : "") << CsvField(kKeys[i]);
  // CSV lines end in CR LF, as RFC 4180 has it; the table and the JSON use a plain line feed.
  out << "\r\n";
  for (const Row& row : rows) {
    const std::vector<std::string> fields = Fields(row, true);
    for (std::size_t i = 0; i < fields.size(); ++i) {
      out << (i ? "," : "") << (IsText(i) ? CsvText(fields[i]) : CsvField(fields[i]));
    }
    out << "\r\n";
  }
}

void WriteJson(std::ostream& out, const std::vector<Row>& rows) {
  out << "[";
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::vector<std::string> fields = Fields(rows[r], true);
    // The comma goes before each record but the first, so none trails after the last, which JSON
    // would not allow.
    out << (r ? ",\n " : "\n ") << "{";
    for (std::size_t i = 0; i < fields.size(); ++i) {
      // Numbers go out without quotes or escaping, so Fields must give them in a form that JSON
      // takes as a number.
      out << (i ? ", " : "") << JsonString(kKeys[i]) << ": " << (IsText(i) ? JsonString(fields[i]) : fields[i]);
    }
    out << "}";
  }
  // With no players the opening bracket is closed at once, giving "[]" on one line.
  out << (rows.empty() ? "]\n" : "\n]\n");
}

}  // namespace

int RunList(AdminRun& run) {
  int status = kDone;
  const std::optional<OpenFiles> files = Open(run, Use::Read, false, status);
  if (!files) return status;
  // Places are given before the chosen sort, so a list by name still shows where each player
  // stands by bank.
  std::vector<Row> rows = PlacedRows(files->players.table);
  SortRows(rows, run.args.sort);
  switch (run.args.format) {
    case ListFormat::Table: WriteTable(run.io.out, rows); break;
    case ListFormat::Csv: WriteCsv(run.io.out, rows); break;
    case ListFormat::Json: WriteJson(run.io.out, rows); break;
  }
  return kDone;
}

}  // namespace kestrine::admin
