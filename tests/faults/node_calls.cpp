/*
 * Links several node directories to one pair of data files and judges what the calls on them left
 * there. A test takes the player file before its calls, builds each caller's expected record with
 * NewPlayerRecord or AfterTheCall, and hands both, with the file as it is afterwards, to
 * PlayerFileHolds. Other players' records are compared as raw bytes, callers' field by field.
 * CallEvent lets the threads of the calls wait for one another; once set it stays set.
 */
#include "tests/faults/node_calls.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

#include "door/challenge/challenge_record.h"
#include "door/challenge/challenge_status.h"
#include "door/challenge/step_journal.h"
#include "tests/faults/fault_files.h"

namespace kestrine::testing {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSharedFiles[] = {"KESTUSER.DAT", "KESTCHAL.POK"};

// The fields where two records differ, named, for the failure message.
std::string Differences(const players::PlayerRecord& want, const players::PlayerRecord& got, bool numberGiven) {
  std::ostringstream out;
  const auto money = [&out](const char* field, Real48 a, Real48 b) {
    // Whole cents, so that a difference below a cent from the way through Real48 is no fault.
    if (Cents(a.Value()) != Cents(b.Value())) out << " " << field << " " << b.Value() << " (want " << a.Value() << ")";
  };
  const auto count = [&out](const char* field, long a, long b) {
    if (a != b) out << " " << field << " " << b << " (want " << a << ")";
  };
  if (numberGiven) count("number", want.number, got.number);
  money("bank", want.bank, got.bank);
  // With 30 wanted, 30 and 29 pass; 31 and 28 are reported.
  if (got.minutesLeft != want.minutesLeft && got.minutesLeft != want.minutesLeft - 1) {
    out << " minutesLeft " << got.minutesLeft << " (want " << want.minutesLeft << " or one less)";
  }
  if (got.lastDate.Text() != want.lastDate.Text()) {
    out << " lastDate " << got.lastDate.Text() << " (want " << want.lastDate.Text() << ")";
  }
  count("gamesPlayed", want.gamesPlayed, got.gamesPlayed);
  count("handsPlayed", want.handsPlayed, got.handsPlayed);
  count("handsWon", want.handsWon, got.handsWon);
  money("largestWin", want.largestWin, got.largestWin);
  money("largestLoss", want.largestLoss, got.largestLoss);
  count("reserved", want.reserved, got.reserved);
  money("challengeEarnings", want.challengeEarnings, got.challengeEarnings);
  return out.str();
}

}  // namespace

SharedBbs::SharedBbs(std::size_t nodes) {
  for (const char* name : kSharedFiles) shared_.Write(name, "");
  for (std::size_t i = 0; i < nodes; ++i) {
    auto node = std::make_unique<BbsDirectory>();
    for (const char* name : kSharedFiles) {
      // create_symlink fails when the name is taken, while remove takes a missing file quietly.
      fs::remove(node->path() / name);
      fs::create_symlink(shared_.path() / name, node->path() / name);
    }
    nodes_.push_back(std::move(node));
  }
}

::testing::AssertionResult SharedBbs::LeftClean() const {
  for (const auto& node : nodes_) {
    for (const char* name : kSharedFiles) {
      // A save that renames a new file over the name would replace the link, and the node would
      // from then on write a file no other node sees.
      if (!fs::is_symlink(node->path() / name)) {
        return ::testing::AssertionFailure() << node->path() / name << " is no longer a link";
      }
    }
  }
  if (const std::vector<std::string> left = Temporaries(path()); !left.empty()) {
    return ::testing::AssertionFailure() << "a save left " << left.front();
  }
  if (fs::exists(path() / challenge::kStepJournalName)) {
    return ::testing::AssertionFailure() << "a challenge step's journal was left";
  }
  return ::testing::AssertionSuccess();
}

std::vector<players::PlayerRecord> PlayerRecords(std::string_view file) {
  std::vector<players::PlayerRecord> records;
  // Stops before a tail shorter than a record, so a decode never reads past the end; an empty file
  // gives no records.
  for (std::size_t at = 0; at + players::kPlayerRecordSize <= file.size(); at += players::kPlayerRecordSize) {
    records.push_back(players::DecodePlayerRecord(reinterpret_cast<const uint8_t*>(file.data() + at)));
  }
  return records;
}

int16_t HighestNumber(std::string_view file) {
  int16_t highest = 0;
  for (const players::PlayerRecord& record : PlayerRecords(file)) highest = std::max(highest, record.number);
  return highest;
}

std::string StoredName(const players::PlayerRecord& record) {
  std::string name = record.name.Text();
  // Without a zero byte find gives npos, and substr keeps the whole text.
  return name.substr(0, name.find('\0'));
}

std::optional<players::PlayerRecord> FindPlayer(std::string_view file, std::string_view name) {
  for (const players::PlayerRecord& record : PlayerRecords(file)) {
    if (StoredName(record) == name) return record;
  }
  return std::nullopt;
}

players::PlayerRecord NewPlayerRecord(std::string_view name) {
  players::PlayerRecord record;
  record.name.Assign(name);
  record.bank = Real48::FromDouble(kSampleStartingMoney);
  record.minutesLeft = kSampleDailyMinutes;
  record.lastDate.Assign(TodayText());
  // The first game is counted here already, which is why AfterTheCall adds none when known is
  // false.
  record.gamesPlayed = 1;
  record.handsPlayed = 1;
  record.handsWon = 1;
  record.largestWin = Real48::FromDouble(1.0);
  return record;
}

players::PlayerRecord AfterTheCall(players::PlayerRecord asRead, const HandsSeen& seen, bool known) {
  asRead.bank = Real48::FromDouble(seen.Bank());
  asRead.minutesLeft = static_cast<int16_t>(seen.minutes);
  asRead.lastDate.Assign(TodayText());
  if (known) ++asRead.gamesPlayed;
  // The sum is made in int and cut back to 16 bits, so 65535 and one more hand give 0.
  asRead.handsPlayed = static_cast<uint16_t>(asRead.handsPlayed + seen.dealt);
  asRead.handsWon = static_cast<uint16_t>(asRead.handsWon + seen.won);
  asRead.largestWin = Real48::FromDouble(std::max(asRead.largestWin.Value(), seen.largestWin));
  asRead.largestLoss = Real48::FromDouble(std::max(asRead.largestLoss.Value(), seen.largestLoss));
  return asRead;
}

::testing::AssertionResult PlayerFileHolds(std::string_view before, std::string_view after,
                                           const std::map<std::string, ExpectedPlayer>& callers) {
  // Faults are gathered rather than returned at the first, so one failure message can name several
  // wrong records.
  std::ostringstream faults;
  std::map<std::string, std::string> stored;  // name: the record's bytes
  std::set<int16_t> numbers;
  for (std::size_t at = 0; at + players::kPlayerRecordSize <= after.size(); at += players::kPlayerRecordSize) {
    const std::string_view bytes = after.substr(at, players::kPlayerRecordSize);
    const players::PlayerRecord record = players::DecodePlayerRecord(reinterpret_cast<const uint8_t*>(bytes.data()));
    // emplace keeps the first record of a name, so the checks below judge that one; the second is
    // already a fault.
    if (!stored.emplace(StoredName(record), bytes).second) faults << "\n" << StoredName(record) << " is there twice";
    if (!numbers.insert(record.number).second) faults << "\nnumber " << record.number << " is given twice";
  }
  // The players there must be afterwards: those of before plus the callers not among them. 40
  // bystanders and two new callers make 42.
  std::size_t expected = 0;
  for (std::size_t at = 0; at + players::kPlayerRecordSize <= before.size(); at += players::kPlayerRecordSize) {
    const std::string_view bytes = before.substr(at, players::kPlayerRecordSize);
    const std::string name =
        StoredName(players::DecodePlayerRecord(reinterpret_cast<const uint8_t*>(bytes.data())));
    ++expected;
    // Callers' records may change, so they are left to the loop over callers below.
    if (callers.count(name) != 0) continue;
    const auto found = stored.find(name);
    if (found == stored.end()) {
      faults << "\n" << name << " was lost";
    } else if (found->second != bytes) {
      faults << "\n" << name << ", who did not call, changed";
    }
  }
  for (const auto& [name, want] : callers) {
    if (!FindPlayer(before, name)) ++expected;
    const auto found = stored.find(name);
    if (found == stored.end()) {
      faults << "\n" << name << " is missing";
      continue;
    }
    const players::PlayerRecord got =
        players::DecodePlayerRecord(reinterpret_cast<const uint8_t*>(found->second.data()));
    if (const std::string differs = Differences(want.record, got, want.numberGiven); !differs.empty()) {
      faults << "\n" << name << ":" << differs;
    }
  }
  // Catches a record that belongs to neither a player of before nor a caller.
  if (stored.size() != expected) faults << "\n" << stored.size() << " players stored, not " << expected;
  if (faults.str().empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the player file is wrong:" << faults.str();
}

void CallEvent::Set() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    set_ = true;
  }
  // Notified after the lock is released, so a woken thread need not wait for this one to let go of
  // the mutex.
  changed_.notify_all();
}

void CallEvent::Wait() {
  std::unique_lock<std::mutex> lock(mutex_);
  // The predicate makes a Set that came before this Wait count, and sends a spurious wakeup back
  // to sleep.
  changed_.wait(lock, [this] { return set_; });
}

bool CallEvent::WaitFor(std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(mutex_);
  // True also when the event is set just as the time runs out.
  return changed_.wait_for(lock, timeout, [this] { return set_; });
}

bool CallEvent::IsSet() {
  const std::lock_guard<std::mutex> lock(mutex_);
  return set_;
}

// Rounds, since a product may fall just short: 0.29 * 100 is 28.999... in a double, and cutting it
// off would give 28.
long long Cents(double money) { return std::llround(money * 100); }

// A multiset, so the order in the file does not matter but two equal challenges count as two.
std::multiset<WaitingChallenge> WaitingChallenges(std::string_view file) {
  std::multiset<WaitingChallenge> waiting;
  for (std::size_t at = 0; at + challenge::kChallengeRecordSize <= file.size(); at += challenge::kChallengeRecordSize) {
    const auto record = challenge::DecodeChallengeRecord(reinterpret_cast<const uint8_t*>(file.data() + at));
    if (challenge::ChallengeStatus::Decode(record.status).WaitsForChallengee()) {
      waiting.insert({record.challengee, record.challenger, record.stake.Value()});
    }
  }
  return waiting;
}

}  // namespace kestrine::testing
