#pragma once
// kestrine-admin run in the test's own process on a door directory laid out from the sample
// files, with the players and challenges a test gives, at a fixed moment (so backups have
// known names), its output captured.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "admin/admin_program.h"
#include "common/clock.h"
#include "door/challenge/challenge_record.h"
#include "door/players/player_record.h"
#include "tests/support/door_line.h"
#include "tests/support/real_files.h"

namespace kestrine::admin::testing {

// 2026-12-22 11:48, a minute that backups name as 2026-12-22-1148. Sleeping passes time at once.
class FixedClock : public Clock {
 public:
  DateTime Now() override { return {2026, 12, 22, 11, 48, 5, 0}; }
  int64_t MonotonicMs() override { return now_; }
  void Sleep(int ms) override { now_ += ms; }

 private:
  int64_t now_ = 0;
};
inline constexpr const char* kBackupStamp = "2026-12-22-1148";

struct Person {
  int16_t number;
  const char* name;
  double bank;
  uint16_t played = 10, won = 4, games = 3;
};

// The same player with another bank.
inline Person With(Person p, double bank) {
  p.bank = bank;
  return p;
}

inline players::PlayerRecord Record(const Person& p) {
  players::PlayerRecord r;
  r.number = p.number;
  std::string key(p.name);
  key.resize(players::kPlayerNameLength, '\0');
  r.name.Assign(key);
  r.bank = Real48::FromDouble(p.bank);
  r.minutesLeft = 25;
  r.lastDate.Assign("1221");
  r.gamesPlayed = p.games;
  r.handsPlayed = p.played;
  r.handsWon = p.won;
  r.largestWin = Real48::FromDouble(40);
  r.largestLoss = Real48::FromDouble(12.5);
  r.challengeEarnings = Real48::FromDouble(-7);
  return r;
}

inline std::string PlayerBytes(const std::vector<players::PlayerRecord>& records) {
  std::string bytes;
  for (const players::PlayerRecord& r : records) {
    const players::PlayerRecordBytes b = players::EncodePlayerRecord(r);
    bytes.append(reinterpret_cast<const char*>(b.data()), b.size());
  }
  return bytes;
}
inline std::string PlayerBytes(const std::vector<Person>& people) {
  std::vector<players::PlayerRecord> records;
  for (const Person& p : people) records.push_back(Record(p));
  return PlayerBytes(records);
}

struct Challenge {
  int16_t challenger;
  int16_t challengee;
  double stake;
  uint8_t status;
  uint8_t challengerPoints = 0, challengeePoints = 0;
};

inline std::string ChallengeBytes(const std::vector<Challenge>& challenges) {
  std::string bytes;
  for (const Challenge& c : challenges) {
    challenge::ChallengeRecord r;
    r.challenger = c.challenger;
    r.challengee = c.challengee;
    r.stake = Real48::FromDouble(c.stake);
    r.challengerPoints = c.challengerPoints;
    r.challengeePoints = c.challengeePoints;
    r.status = c.status;
    const challenge::ChallengeRecordBytes b = challenge::EncodeChallengeRecord(r);
    bytes.append(reinterpret_cast<const char*>(b.data()), b.size());
  }
  return bytes;
}

struct AdminResult {
  int status = -1;
  std::string out;
  std::string err;
  int64_t sleptMs = 0;  // how far the run's sleeps moved its clock: its waits for the game
};

// A run with standard input on a terminal where the sysop types the answers given, or, with
// none, no terminal at all.
inline AdminResult RunAdminIn(const kestrine::testing::BbsDirectory& dir, std::vector<std::string> args,
                              std::optional<std::string> typed = std::nullopt,
                              FileSystem& files = kestrine::testing::RealFiles()) {
  std::ostringstream out, err;
  FixedClock clock;
  AdminIo io{out, err, clock, files, typed.has_value(), [&]() -> std::optional<std::string> { return typed; }};
  args.insert(args.begin(), {"-d", dir.path().string()});
  AdminResult result;
  result.status = RunAdmin(args, io);
  result.out = out.str();
  result.err = err.str();
  result.sleptMs = clock.MonotonicMs();
  return result;
}

// The names of a directory after a run: the door's lock file is there too, and after a
// change (which keeps every call out) the calls' marks.
inline void AddLockFiles(std::vector<std::string>& names, bool change = true) {
  for (const char* made : {"kestcall.lck", "kestuser.lck"}) {
    if (!change && std::string_view(made) == "kestcall.lck") continue;
    if (std::find(names.begin(), names.end(), made) == names.end()) names.push_back(made);
  }
  std::sort(names.begin(), names.end());
}

inline std::string Backup(const char* file) { return std::string(file) + "." + kBackupStamp + ".bak"; }

}  // namespace kestrine::admin::testing
