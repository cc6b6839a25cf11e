/*
 * Orders the table by bank or winning average, finds a single entry's place without moving
 * anything, and formats the lines of a list. The sort and the place count both take their key from
 * KeyOf, so they compare the same values.
 */
#include "door/players/ranking.h"

#include <utility>
#include <vector>

#include "common/money_text.h"

namespace kestrine::players {

namespace {

constexpr std::size_t kShownNameLength = 28;
constexpr std::size_t kMoneyAndFiller = 12;

Real48 KeyOf(const PlayerRecord& record, RankKey key) {
  return key == RankKey::ByBank ? record.bank : WinningAverage(record);
}

}  // namespace

Real48 WinningAverage(const PlayerRecord& record) {
  if (record.handsPlayed == 0) return Real48();
  return Real48::FromDouble(record.handsWon) / Real48::FromDouble(record.handsPlayed);
}

void RankPlayers(PlayerTable& table, std::string_view name, RankKey key) {
  const int count = table.count();
  // keys[i] belongs to entry i; slot 0 is unused so that the walk reads as entries do.
  std::vector<Real48> keys(static_cast<std::size_t>(count) + 1);
  for (int i = 1; i <= count; ++i) keys[static_cast<std::size_t>(i)] = KeyOf(table.At(i), key);

  // Ten players are sorted with gaps 5, 2 and 1. The last pass, at gap 1, is a plain insertion
  // sort and settles the order; with fewer than two players no pass runs.
  for (int gap = count / 2; gap >= 1; gap /= 2) {
    for (int i = gap + 1; i <= count; ++i) {
      for (int j = i - gap; j >= 1; j -= gap) {
        auto lower = static_cast<std::size_t>(j);
        auto upper = static_cast<std::size_t>(j + gap);
        if (!(keys[lower] < keys[upper])) break;
        // Entry and key move together, or later comparisons would judge a record by another's key.
        std::swap(table.At(j), table.At(j + gap));
        std::swap(keys[lower], keys[upper]);
      }
    }
  }

  for (int i = 1; i <= count; ++i) {
    // There is no early exit, so the last match wins.
    if (HasName(table.At(i), name)) table.currentIndex = i;
  }
}

int PlaceOf(const PlayerTable& table, int index, RankKey key, int minHands) {
  const Real48 subject = KeyOf(table.At(index), key);
  int place = 1;
  for (int i = 1; i <= table.count(); ++i) {
    const PlayerRecord& other = table.At(i);
    if (i == index || other.handsPlayed < minHands) continue;
    const Real48 theirs = KeyOf(other, key);
    // With banks 500, 300 and 300, entry 2 gets place 2 and entry 3 gets place 3, as the equal
    // entry before it counts.
    if (subject < theirs || (i < index && !(theirs < subject))) ++place;
  }
  return place;
}

std::string ShownName(const PlayerRecord& record) {
  std::string shown = ScreenSafeName(record.name.Text().substr(0, kShownNameLength));
  for (char& c : shown) {
    if (c == '\0') c = ' ';
  }
  return shown;
}

std::string RankingLine(int place, const PlayerRecord& entry, const RankingLineStyle& style) {
  // The whole amount without commas, at least two wide: the same form as the maximum bet.
  std::string money = MaxBetText(entry.bank);
  std::string line(style.beforePlace);
  line += std::to_string(place);
  line += style.beforeName;
  line += ShownName(entry);
  line += "$ ";
  line += money;
  // The width is a minimum: longer amounts are not cut and just get no filler.
  if (money.size() < kMoneyAndFiller) line.append(kMoneyAndFiller - money.size(), ' ');
  if (style.keepNamesInColumn) {
    // The sixth character is the first blank before "#" in the lists that use this.
    constexpr std::size_t kSixth = 5;
    // Place 10 loses one character and place 100 two, making up for the extra digits. The second
    // erase uses the same position because the rest of the line has moved up.
    if (place >= 10 && line.size() > kSixth) line.erase(kSixth, 1);
    if (place >= 100 && line.size() > kSixth) line.erase(kSixth, 1);
  }
  return line;
}

}  // namespace kestrine::players
