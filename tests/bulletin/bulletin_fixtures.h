#pragma once
// Player tables for the bulletin's tests, and the bulletin screen of each.
#include <string>
#include <string_view>
#include <vector>

#include "bulletin/bulletin_screen.h"
#include "common/clock.h"
#include "door/players/player_table.h"
#include "tests/players/player_fixtures.h"

namespace kestrine::bulletin::testing {

inline constexpr DateTime kWhen{2026, 12, 22, 21, 14, 3};
inline constexpr std::string_view kBbsName = "Kestrel Nest BBS";

inline players::PlayerRecord Player(std::string_view name, double bank, uint16_t handsPlayed, uint16_t handsWon) {
  players::PlayerRecord record = players::testing::Player(name, bank);
  record.handsPlayed = handsPlayed;
  record.handsWon = handsWon;
  return record;
}

// Bob and Cid tie on bank, Bob and Dee on average (for first place); Cid has played no hand.
inline players::PlayerTable SmallTable() {
  return players::PlayerTable({Player("Bob Sample", 500, 10, 6), Player("Ann Example", 1250, 40, 19),
                               Player("Cid Newcomer", 500, 0, 0), Player("Dee Player", 80.4, 20, 12)});
}

// Names as a hostile caller might choose them: markup, control bytes (an OSC that would set a
// terminal's title) and code page 437 letters.
inline players::PlayerTable HostileTable() {
  return players::PlayerTable({Player("<script>alert(1)</script>", 900, 5, 1),
                               Player("Tom & \"Jerry\" <b>", 800, 5, 2),
                               Player("\x1b]0;owned\x07" "Eve\r\nX", 700, 5, 3),
                               Player("Jos\x82 \x8E\x99 \xE1", 600, 5, 4)});
}

// More players than a screen holds, with banks and averages all different.
inline players::PlayerTable LargeTable(int count) {
  std::vector<players::PlayerRecord> records;
  for (int i = 1; i <= count; ++i) {
    records.push_back(Player("Player " + std::to_string(i), 100.0 * i, 100, static_cast<uint16_t>(100 - i)));
  }
  return players::PlayerTable(std::move(records));
}

struct Fixture {
  std::string name;
  players::PlayerTable table;
  int top = 10;
};

inline std::vector<Fixture> Fixtures() {
  return {{"Small", SmallTable(), 10},     {"HostileNames", HostileTable(), 10},
          {"Empty", players::PlayerTable(), 10}, {"TopLargerThanTable", SmallTable(), 500},
          {"FullScreen", LargeTable(14), 10}, {"TopOfOne", LargeTable(3), 1}};
}

inline terminal::ScreenModel ScreenOf(const Fixture& fixture) {
  return DrawBulletinScreen(fixture.table, fixture.top, 0, kBbsName, kWhen);
}

}  // namespace kestrine::bulletin::testing
