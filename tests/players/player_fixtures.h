#pragma once
// Players made for tests: a name as the file keeps it, a record with the fields a test cares
// about, and the bytes of a player file.
#include <string>
#include <string_view>
#include <vector>

#include "door/players/player_record.h"
#include "door/players/player_table.h"

namespace kestrine::players::testing {

// The 36-byte key: the characters, then zero bytes.
inline std::string Key36(std::string_view name) {
  std::string key(name.substr(0, kPlayerNameLength));
  key.resize(kPlayerNameLength, '\0');
  return key;
}

inline PlayerRecord Player(std::string_view name, double bank, int16_t number = 1) {
  PlayerRecord record;
  record.number = number;
  record.name.Assign(Key36(name));
  record.bank = Real48::FromDouble(bank);
  record.gamesPlayed = record.handsPlayed = record.handsWon = 1;
  record.largestWin = Real48::FromDouble(1.0);
  return record;
}

// A player as an earlier day (12-21) left him: three games, twenty hands, eight of them won,
// nine minutes left.
inline PlayerRecord Stored(std::string_view name, double bank, int16_t number) {
  PlayerRecord record;
  record.number = number;
  record.name.Assign(Key36(name));
  record.bank = Real48::FromDouble(bank);
  record.lastDate.Assign("1221");
  record.minutesLeft = 9;
  record.gamesPlayed = 3;
  record.handsPlayed = 20;
  record.handsWon = 8;
  return record;
}

// Players named P1, P2, ... with the given banks, numbered in that order.
inline PlayerTable TableOfBanks(const std::vector<double>& banks) {
  std::vector<PlayerRecord> players;
  for (std::size_t i = 0; i < banks.size(); ++i) {
    players.push_back(Player("P" + std::to_string(i + 1), banks[i], static_cast<int16_t>(i + 1)));
  }
  return PlayerTable(std::move(players));
}

inline std::string FileBytes(const std::vector<PlayerRecord>& players) {
  std::string bytes;
  for (const PlayerRecord& record : players) {
    PlayerRecordBytes encoded = EncodePlayerRecord(record);
    bytes.append(reinterpret_cast<const char*>(encoded.data()), encoded.size());
  }
  return bytes;
}

inline std::vector<double> Banks(const PlayerTable& table) {
  std::vector<double> banks;
  for (const PlayerRecord& record : table.players()) banks.push_back(record.bank.Value());
  return banks;
}

inline std::vector<std::string> Names(const PlayerTable& table) {
  std::vector<std::string> names;
  for (const PlayerRecord& record : table.players()) {
    std::string name = record.name.Text();
    names.push_back(name.substr(0, name.find('\0')));
  }
  return names;
}

}  // namespace kestrine::players::testing
