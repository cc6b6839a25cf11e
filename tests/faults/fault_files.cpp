/*
 * Builds player and challenge files as byte strings from the random generator passed in, and helps
 * a test judge what a call did to the files on disk. Players are numbered from 1 in file order,
 * and the challenges refer to players by such numbers. DateLongAgo and WrittenSince work as a pair
 * through one fixed time: the first stamps a file, the second tells whether the stamp still
 * stands. DirectoryWatch reports a write while the call is still running.
 */
#include "tests/faults/fault_files.h"

#include <algorithm>
#include <ctime>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/inotify.h>
#include <unistd.h>

#include "door/challenge/challenge_record.h"
#include "door/challenge/challenge_status.h"
#include "door/players/player_record.h"
#include "tests/faults/fault_trials.h"
#include "tests/support/door_line.h"

namespace kestrine::testing {

namespace {

using challenge::ChallengeOutcome;
using challenge::ChallengeStage;
using challenge::ChallengeStatus;

// Fills the name with zero bytes to the full field length, and cuts a longer one. Records are
// written and compared with the same padding, so a short name cannot match a longer one that
// begins with it.
std::string PaddedName(std::string_view name) {
  std::string key(name);
  key.resize(players::kPlayerNameLength, '\0');
  return key;
}

std::string Encoded(const players::PlayerRecord& record) {
  const players::PlayerRecordBytes bytes = players::EncodePlayerRecord(record);
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

}  // namespace

// The others come first and the callers after them, so with 40 others the first caller is player
// 41.
std::string ManyPlayers(int others, const std::vector<KnownCaller>& callers, std::mt19937& random) {
  // Distinct banks, so that the ranking's order does not depend on how a sort breaks ties.
  std::vector<int> banks;
  // Three others get 100, 107 and 114; the shuffle then keeps the ranking from simply following
  // the player numbers.
  for (int i = 0; i < others; ++i) banks.push_back(100 + 7 * i);
  std::shuffle(banks.begin(), banks.end(), random);
  std::string bytes;
  for (int i = 0; i < others + static_cast<int>(callers.size()); ++i) {
    players::PlayerRecord record;
    record.number = static_cast<int16_t>(i + 1);
    record.gamesPlayed = static_cast<uint16_t>(Draw(random, 1, 500));
    record.handsPlayed = static_cast<uint16_t>(Draw(random, 1, 5000));
    record.handsWon = static_cast<uint16_t>(record.handsPlayed / 3);
    record.largestWin = Real48::FromDouble(Draw(random, 0, 2000));
    if (i < others) {
      char name[24];
      std::snprintf(name, sizeof name, "Player %04d", i + 1);
      record.name.Assign(PaddedName(name));
      record.bank = Real48::FromDouble(banks[static_cast<std::size_t>(i)]);
      record.minutesLeft = static_cast<int16_t>(Draw(random, 0, 60));
      record.lastDate.Assign("101");
    } else {
      const KnownCaller& caller = callers[static_cast<std::size_t>(i - others)];
      record.name.Assign(PaddedName(caller.name));
      record.bank = Real48::FromDouble(caller.bank);
      record.minutesLeft = kCallerMinutes;
      record.lastDate.Assign(TodayText());
    }
    bytes += Encoded(record);
  }
  return bytes;
}

// Both sides are drawn from players 1 to bystanders, so a player with a higher number has no part
// in these challenges. bystanders must be at least 2, or the loop that looks for a different
// challengee cannot end.
std::string ManyChallenges(int count, int bystanders, std::mt19937& random) {
  // In each of these at least one side has still to see the challenge or its result; the statuses
  // in finished have been seen by both.
  const uint8_t kept[] = {
      ChallengeStatus(ChallengeOutcome::Waiting, ChallengeStage::New).Encode(),
      ChallengeStatus(ChallengeOutcome::Waiting, ChallengeStage::SeenByChallengee).Encode(),
      ChallengeStatus(ChallengeOutcome::ChallengeeWon, ChallengeStage::SeenByChallengee).Encode(),
      ChallengeStatus(ChallengeOutcome::Refused, ChallengeStage::New).Encode(),
  };
  const uint8_t finished[] = {
      ChallengeStatus(ChallengeOutcome::Tie, ChallengeStage::SeenByBoth).Encode(),
      ChallengeStatus(ChallengeOutcome::ChallengeeLost, ChallengeStage::SeenByBoth).Encode(),
  };
  std::string bytes;
  for (int i = 0; i < count; ++i) {
    challenge::ChallengeRecord record;
    record.challenger = static_cast<int16_t>(Draw(random, 1, bystanders));
    do {
      record.challengee = static_cast<int16_t>(Draw(random, 1, bystanders));
    } while (record.challengee == record.challenger);
    record.stake = Real48::FromDouble(Draw(random, 1, 100));
    record.challengerPoints = static_cast<uint8_t>(Draw(random, 0, 255));
    record.challengeePoints = static_cast<uint8_t>(Draw(random, 0, 255));
    record.status = Draw(random, 0, 1) == 0 ? kept[Draw(random, 0, 3)] : finished[Draw(random, 0, 1)];
    const challenge::ChallengeRecordBytes encoded = challenge::EncodeChallengeRecord(record);
    bytes.append(reinterpret_cast<const char*>(encoded.data()), encoded.size());
  }
  return bytes;
}

namespace {
constexpr std::time_t kLongAgo = 946684800;  // 2000-01-01
}  // namespace

// Has to run before the call under test: without the stamp, WrittenSince takes any existing file
// for a written one.
void DateLongAgo(const std::filesystem::path& path) {
  const timespec times[2] = {{kLongAgo, 0}, {kLongAgo, 0}};
  if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) throw std::runtime_error("cannot date " + path.string());
}

// Compares whole seconds of the modification time only. A file that does not exist counts as not
// written.
bool WrittenSince(const std::filesystem::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && info.st_mtim.tv_sec != kLongAgo;
}

std::vector<std::string> Temporaries(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(".") && name.find(".tmp") != std::string::npos) names.push_back(name);
  }
  // A directory is listed in no fixed order; sorting lets tests compare the result with a plain
  // list.
  std::sort(names.begin(), names.end());
  return names;
}

// Compares two player files record by record, in order. Identical records pass whoever they belong
// to; a differing one must bear the given name and may differ only in its minutes. Two empty files
// count as the same.
bool SameButTheMinutesOf(std::string_view a, std::string_view b, std::string_view name) {
  if (a.size() != b.size() || a.size() % players::kPlayerRecordSize != 0) return false;
  const std::string key = PaddedName(name);
  for (std::size_t at = 0; at < a.size(); at += players::kPlayerRecordSize) {
    std::string_view left = a.substr(at, players::kPlayerRecordSize);
    std::string_view right = b.substr(at, players::kPlayerRecordSize);
    if (left == right) continue;
    // Checking the name on the left is enough, because the next comparison requires the right
    // record to equal it outside the minutes.
    if (left.substr(players::kNameOffset + 1, key.size()) != key) return false;
    const std::size_t minutes = players::kMinutesLeftOffset;
    // The minutes are a 16-bit number, so the two bytes at their offset are left out and all
    // before and after must match.
    if (left.substr(0, minutes) != right.substr(0, minutes) || left.substr(minutes + 2) != right.substr(minutes + 2)) {
      return false;
    }
  }
  return true;
}

DirectoryWatch::DirectoryWatch(const std::filesystem::path& dir) {
  fd_ = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  // Modification covers a file written in place, a move covers one renamed over the old. Events
  // queue from here on, so the watch has to exist before the writes it should catch.
  if (fd_ < 0 || ::inotify_add_watch(fd_, dir.c_str(), IN_MODIFY | IN_MOVED_TO) < 0) {
    throw std::runtime_error("cannot watch " + dir.string());
  }
}

DirectoryWatch::~DirectoryWatch() {
  if (fd_ >= 0) ::close(fd_);
}

// Returns the first queued or new event for one of the names, or nothing once the time is up. Even
// with a timeout of 0 the events already queued are looked through first. Events read together
// with the matching one are dropped, so a later call does not see them.
std::optional<std::string> DirectoryWatch::WaitForAny(const std::vector<std::string>& names,
                                                      std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    alignas(inotify_event) char buffer[4096];
    // The descriptor does not block, so an empty queue gives -1, the loop below is skipped and the
    // wait is left to poll.
    const ssize_t got = ::read(fd_, buffer, sizeof buffer);
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      const std::string name = event->len > 0 ? std::string(event->name) : std::string();
      if (std::find(names.begin(), names.end(), name) != names.end()) return name;
      // Events vary in length: the name's field, with its zero padding, follows the fixed header,
      // and len is 0 when there is no name.
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
    // Reads on until the queue is empty before looking at the clock.
    if (got > 0) continue;
    // The time left is worked out anew from the one deadline, so events for other files do not
    // restart the timeout.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd watch{fd_, POLLIN, 0};
    ::poll(&watch, 1, static_cast<int>(left.count()));
  }
}

}  // namespace kestrine::testing
