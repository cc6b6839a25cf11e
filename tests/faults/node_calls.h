#pragma once
// Several nodes of one BBS on the real door, and what their calls must leave in the player
// file. Each node has a directory of its own with its drop file, configuration, welcome text
// and line, and links to the one player file and challenge file in a shared directory, as a
// multi-node BBS lays them out. A caller's expected record is worked out from what his own
// screen showed him; every other record must stay byte for byte as it was.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "door/players/player_record.h"
#include "tests/support/door_hands.h"
#include "tests/support/door_line.h"
#include "tests/support/temp_dir.h"

namespace kestrine::testing {

inline constexpr double kSampleStartingMoney = 500;  // the sample configuration's
inline constexpr int kSampleDailyMinutes = 30;

class SharedBbs {
 public:
  explicit SharedBbs(std::size_t nodes);

  const BbsDirectory& node(std::size_t index) const { return *nodes_.at(index); }
  std::size_t nodes() const { return nodes_.size(); }
  // The shared directory, where the real player and challenge files lie.
  const std::filesystem::path& path() const { return shared_.path(); }
  void Write(std::string_view name, std::string_view bytes) const { shared_.Write(name, bytes); }
  std::string Read(std::string_view name) const { return shared_.Read(name); }

  // Every node's data files are still links, and nothing a save leaves (a temporary, a
  // journal) is left in the shared directory.
  ::testing::AssertionResult LeftClean() const;

 private:
  TempDir shared_;
  std::vector<std::unique_ptr<BbsDirectory>> nodes_;
};

std::vector<players::PlayerRecord> PlayerRecords(std::string_view file);
// The highest player number in the file (0 for none).
int16_t HighestNumber(std::string_view file);
// The name as the drop file gives it to the door and the file keeps it, padding left out.
std::string StoredName(const players::PlayerRecord& record);
// The first record of the file with the name.
std::optional<players::PlayerRecord> FindPlayer(std::string_view file, std::string_view name);

// A new caller's record as the door makes it at sign-on (the number left to the door).
players::PlayerRecord NewPlayerRecord(std::string_view name);
// The record a call must store for its caller, who had asRead at sign-on (a new player's
// record as made): his hands counted, his largest win and loss the larger ones, bank and
// minutes as his status panel last showed them, the date today, a game more for a player who
// was known.
players::PlayerRecord AfterTheCall(players::PlayerRecord asRead, const HandsSeen& seen, bool known);

// A caller's record as it must be after his call. The minutes may be one less than his panel
// last showed (a call's clock may tick once more before it ends); a new player's number is
// checked apart, since only the door knows it.
struct ExpectedPlayer {
  players::PlayerRecord record;
  bool numberGiven = true;
};

// The player file after holds every record of before unchanged byte for byte except the
// callers', each caller's as expected (a new one once), and nothing else.
::testing::AssertionResult PlayerFileHolds(std::string_view before, std::string_view after,
                                           const std::map<std::string, ExpectedPlayer>& callers);

// Money as both sides compare it: whole cents.
long long Cents(double money);

// The waiting challenges of a challenge file (the end of a call drops finished ones, so whole
// files cannot be compared).
struct WaitingChallenge {
  int16_t challengee, challenger;
  double stake;
  auto operator<=>(const WaitingChallenge&) const = default;
};
std::multiset<WaitingChallenge> WaitingChallenges(std::string_view file);

// One call's moment that another node's call waits for. It is set at the latest when the
// call's thread ends (a CallEvents guard), so a call that went wrong never leaves another
// waiting for ever.
class CallEvent {
 public:
  void Set();
  void Wait();
  // Waits up to the timeout; whether it is set.
  bool WaitFor(std::chrono::milliseconds timeout);
  bool IsSet();

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool set_ = false;
};

// Sets the events when the thread that holds it ends.
class CallEvents {
 public:
  explicit CallEvents(std::vector<CallEvent*> events) : events_(std::move(events)) {}
  ~CallEvents() {
    for (CallEvent* event : events_) event->Set();
  }
  CallEvents(const CallEvents&) = delete;
  CallEvents& operator=(const CallEvents&) = delete;

 private:
  std::vector<CallEvent*> events_;
};

}  // namespace kestrine::testing
