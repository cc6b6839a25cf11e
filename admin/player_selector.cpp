/*
 * Turns what was typed into the index of one table entry, or into 0 and a reason. A leading #
 * leads to a search by number; other text is converted to code page 437, made into a key and
 * searched for as a name. Both searches gather the matches instead of stopping at the first, since
 * an index is given only when exactly one entry fits.
 */
#include "admin/player_selector.h"

#include <vector>

#include "common/ascii.h"
#include "common/cp437.h"
#include "common/numbers.h"
#include "door/players/caller_name.h"

namespace kestrine::admin {

namespace {

Selection ByNumber(const players::PlayerTable& table, std::string_view typed) {
  const std::optional<int32_t> number = ReadWholeNumber(typed.substr(1));
  // A bare "#" and a blank after the sign are refused here whatever ReadWholeNumber makes of them:
  // "#5" can pass, "# 5" cannot.
  if (!number || typed.size() < 2 || typed[1] == ' ') return {0, "\"" + std::string(typed) + "\" is no player number"};
  std::vector<int> found;
  for (int index = 1; index <= table.count(); ++index) {
    if (table.At(index).number == *number) found.push_back(index);
  }
  if (found.size() == 1) return {found.front(), ""};
  if (found.empty()) return {0, "no player is numbered " + std::to_string(*number)};
  return {0, std::to_string(found.size()) + " players are numbered " + std::to_string(*number) +
                 " (kestrine-admin check --repair renumbers them)"};
}

}  // namespace

Selection SelectPlayer(const players::PlayerTable& table, std::string_view typed) {
  if (!typed.empty() && typed[0] == '#') return ByNumber(table, typed);
  const std::string name = Utf8StringToCp437(typed);
  const std::string key = players::MakeCallerKey(name);
  std::vector<int> exact, anyCase;
  for (int index = 1; index <= table.count(); ++index) {
    const players::PlayerRecord& record = table.At(index);
    if (players::HasName(record, key)) exact.push_back(index);
    if (EqualsIgnoringAsciiCase(record.name.Text(), key)) anyCase.push_back(index);
  }
  // One exact match settles it even when several entries match with letter case ignored.
  const std::vector<int>& found = exact.empty() ? anyCase : exact;
  if (found.size() == 1) return {found.front(), ""};
  if (found.empty()) return {0, "no player is named \"" + std::string(typed) + "\""};
  return {0, std::to_string(found.size()) + " players are named \"" + std::string(typed) +
                 "\": name one by its number (#N)"};
}

}  // namespace kestrine::admin
