/*
 * Makes the player and challenge files that the fault sweeps start from, repeats a run once per
 * fault, and reads the outcome back from the disk. RunSweep hands each fault to the given function
 * and tallies the run by the test failures it added. CallerScript types for the caller: its pieces
 * wait in a state shared with steps in the rig's line, and each step sends one piece and queues
 * the next. FollowingCall clears the fault and uses such a script to sign on as Zed and quit.
 * WholeRecords and Holdings read the files directly, so an armed fault does not touch their reads.
 */
#include "tests/faults/step_runs.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string_view>
#include <utility>

#include "admin/admin_program.h"
#include "door/challenge/challenge_record.h"
#include "door/challenge/challenge_status.h"
#include "door/players/player_record.h"
#include "tests/challenge/challenge_files.h"
#include "tests/players/player_fixtures.h"

namespace kestrine::testing {

namespace fs = std::filesystem;

std::string SweepPlayers(double johnsBank, bool withJohn) {
  using players::testing::Player;
  std::vector<players::PlayerRecord> players = {Player("Anna Short", 900, 1), Player("Zed Rich", 5000, 3)};
  // John goes in between the other two, so the records stand in the order of their numbers.
  // Without him Zed still has number 3 but is the second record: a number is not a position in the
  // file.
  if (withJohn) players.insert(players.begin() + 1, Player("John Smith", johnsBank, 2));
  return players::testing::FileBytes(players);
}

std::string BystandersChallenges() {
  using challenge::ChallengeOutcome;
  using challenge::ChallengeStage;
  const uint8_t seenByBoth =
      challenge::ChallengeStatus(ChallengeOutcome::ChallengeeLost, ChallengeStage::SeenByBoth).Encode();
  // The challenged player's number comes before the challenger's: 3, 1 is Anna's challenge to Zed.
  return challenge::testing::RecordBytes(3, 1, 40, challenge::OutcomeWaiting) +
         challenge::testing::RecordBytes(1, 3, 25, seenByBoth);
}

std::string AnnasChallengeForJohn(uint8_t status, uint8_t johnsPoints) {
  return challenge::testing::EncodedBytes(challenge::testing::MakeRecord(2, 1, 100, status, 5, johnsPoints));
}

// Only FailPath needs dir, because the fault holds a bare file name. A kill ignores error, and n
// plays no part in FailPath.
void Fault::Arm(FaultyFileSystem& disk, const fs::path& dir) const {
  switch (kind) {
    case Kind::Fail: disk.FailOperation(n, error); break;
    case Kind::Stop: disk.StopAt(n); break;
    case Kind::FailPath:
      disk.Clear();
      disk.FailPath(dir / file, error, touch);
      break;
  }
}

std::string Fault::Name() const {
  switch (kind) {
    case Kind::Fail: return "operation " + std::to_string(n) + " fails with " + ErrorName(error);
    case Kind::Stop: return "a kill at operation " + std::to_string(n);
    case Kind::FailPath:
      return std::string(touch == FaultyFileSystem::Touch::Writes ? "writes to " : "everything on ") + file +
             " fails with " + ErrorName(error);
  }
  // Reached only when kind holds none of the enum's values; without it the function would end with
  // no return value.
  return "";
}

const char* ErrorName(int error) {
  switch (error) {
    case EIO: return "EIO";
    case ENOSPC: return "ENOSPC";
    case EROFS: return "EROFS";
  }
  return "an error";
}

std::vector<SweepKind> Sweeps() {
#ifdef KESTRINE_LONG_TRIALS
  // The 0 of the last two is not used as an error: a kill has none, and FailingFiles sets its own
  // for each fault.
  return {{"EIO", Fault::Kind::Fail, EIO},
          {"ENOSPC", Fault::Kind::Fail, ENOSPC},
          {"EROFS", Fault::Kind::Fail, EROFS},
          {"Kill", Fault::Kind::Stop, 0},
          {"FailingFiles", Fault::Kind::FailPath, 0}};
#else
  return {{"ENOSPC", Fault::Kind::Fail, ENOSPC}, {"Kill", Fault::Kind::Stop, 0}};
#endif
}

namespace {

// A sweep that goes on past this has lost its way: no step of a call comes near it.
constexpr int kMostOperations = 5000;

// Counts the failed assertions of the running test, fatal or not. It must be called inside a test,
// since there is no current test info outside one.
int FailuresSoFar() {
  const ::testing::TestResult* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
  int failures = 0;
  for (int part = 0; part < result->total_part_count(); ++part) {
    if (result->GetTestPartResult(part).failed()) ++failures;
  }
  return failures;
}

// Gives 18 faults: three files, two touches and three errors. n stays 0, as these faults are not
// tied to one operation.
std::vector<Fault> FailingFiles() {
  std::vector<Fault> faults;
  for (const char* file : {"KESTCHAL.POK", "KESTUSER.DAT", "KESTSTEP.JNL"}) {
    for (FaultyFileSystem::Touch touch : {FaultyFileSystem::Touch::Writes, FaultyFileSystem::Touch::Everything}) {
      for (int error : {EIO, ENOSPC, EROFS}) faults.push_back({Fault::Kind::FailPath, 0, error, file, touch});
    }
  }
  return faults;
}

// Counts the runs that held by what happened in them, and prints them with the ones that did
// not hold at the end of the test.
class SweepTally {
 public:
  explicit SweepTally(std::string what) : what_(std::move(what)), start_(std::chrono::steady_clock::now()) {}
  // Printing in the destructor gives the summary on every return from RunSweep, also when a fatal
  // failure cuts the sweep short.
  ~SweepTally() {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    std::ostringstream line;
    line << what_ << ": " << runs_ - static_cast<int>(failed_.size()) << "/" << runs_ << " runs held";
    // The bracket opens with the first outcome and later ones follow a comma, as in " (saved 12,
    // undone 3)"; with no outcomes neither bracket is printed.
    const char* separator = " (";
    for (const auto& [name, count] : outcomes_) {
      line << separator << name << " " << count;
      separator = ", ";
    }
    if (!outcomes_.empty()) line << ")";
    char time[32];
    std::snprintf(time, sizeof time, " in %.1f s", seconds);
    line << time;
    for (const std::string& fault : failed_) line << "\n  did not hold: " << fault;
    std::cout << line.str() << std::endl;
  }
  // A copy would print the summary a second time when it is destroyed.
  SweepTally(const SweepTally&) = delete;
  SweepTally& operator=(const SweepTally&) = delete;

  void Begin() { failuresBefore_ = FailuresSoFar(); }
  void End(const Fault& fault, const std::string& outcome) {
    ++runs_;
    // Comparing with the count from Begin blames only the run that added a failure. Asking whether
    // the test has failed would mark every run after the first bad one too.
    if (FailuresSoFar() != failuresBefore_) failed_.push_back(fault.Name());
    // A linear search keeps the outcomes in the order they first came up. Runs that did not hold
    // are counted here as well, so the counts add up to runs_.
    for (auto& [name, count] : outcomes_) {
      if (name == outcome) {
        ++count;
        return;
      }
    }
    outcomes_.emplace_back(outcome, 1);
  }

 private:
  std::string what_;
  std::chrono::steady_clock::time_point start_;
  int failuresBefore_ = 0;
  int runs_ = 0;
  std::vector<std::pair<std::string, int>> outcomes_;
  std::vector<std::string> failed_;
};

}  // namespace

void RunSweep(const std::string& what, const SweepKind& sweep,
              const std::function<bool(const Fault& fault, std::string& outcome)>& run) {
  SweepTally tally(what + ", " + sweep.name);
  const auto one = [&](const Fault& fault, const std::string& replay) {
    // The trace lasts until the lambda returns, so a failed assertion inside run names the fault
    // and how to replay it.
    SCOPED_TRACE(fault.Name() + replay);
    tally.Begin();
    // Stands as the outcome when run returns without setting one.
    std::string outcome = "failed";
    const bool reached = run(fault, outcome);
    tally.End(fault, outcome);
    return reached;
  };
  if (sweep.kind == Fault::Kind::FailPath) {
    for (const Fault& fault : FailingFiles()) {
      one(fault, "");
      if (::testing::Test::HasFatalFailure()) return;
    }
    return;
  }
  // Read only for Fail and Stop, as the failing files have returned above. An empty value counts
  // as unset.
  const char* chosen = std::getenv("KESTRINE_FAULT_AT");
  const bool alone = chosen != nullptr && *chosen != '\0';
  for (int n = alone ? std::atoi(chosen) : 1;; ++n) {
    Fault fault;
    fault.kind = sweep.kind;
    fault.n = n;
    fault.error = sweep.error;
    const bool reached = one(fault, " (replay with KESTRINE_FAULT_AT=" + std::to_string(n) + ")");
    // The run that misses its fault ends the sweep but is tallied too: if a step makes 12
    // operations, runs 1 to 12 reach the fault, run 13 does not, and 13 runs are printed.
    if (!reached || alone || ::testing::Test::HasFatalFailure()) return;
    if (n == kMostOperations) {
      ADD_FAILURE() << "still reaching the fault after " << n << " operations";
      return;
    }
  }
}

std::string TraceText(const FaultyFileSystem& disk) {
  std::string text = "the operations:\n";
  for (const std::string& line : disk.trace()) text += "  " + line + "\n";
  return text;
}

namespace {

// A file that cannot be opened reads as an empty string, so callers see a missing file as one of 0
// bytes.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Amount(double money) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", money);
  return text;
}

}  // namespace

::testing::AssertionResult WholeRecords(const fs::path& dir) {
  const std::size_t players = Read(dir / "KESTUSER.DAT").size();
  const std::size_t challenges = Read(dir / "KESTCHAL.POK").size();
  // With 78-byte player records, 234 bytes are three whole ones, while 200 leave 44 over. A
  // missing file counts as 0 bytes and passes.
  if (players % players::kPlayerRecordSize == 0 && challenges % challenge::kChallengeRecordSize == 0) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "a player file of " << players << " bytes and a challenge file of "
                                       << challenges << " bytes";
}

std::string Holdings(const fs::path& dir) {
  // Sorted by number, so the order of the player file does not change the text. Lines are
  // appended, so two records with the same number both show.
  std::map<int16_t, std::string> players;
  const std::string playerBytes = Read(dir / "KESTUSER.DAT");
  // Stops before a partial record at the end; WholeRecords is the check that notices one.
  for (std::size_t at = 0; at + players::kPlayerRecordSize <= playerBytes.size(); at += players::kPlayerRecordSize) {
    const players::PlayerRecord record =
        players::DecodePlayerRecord(reinterpret_cast<const uint8_t*>(playerBytes.data() + at));
    const std::string name = record.name.Text();
    // The name is cut at its first NUL, or taken whole if it has none.
    players[record.number] += "#" + std::to_string(record.number) + " " + name.substr(0, name.find('\0')) + ": " +
                              Amount(record.bank.Value()) + "\n";
  }
  std::string text;
  for (const auto& [number, line] : players) text += line;
  const std::string challengeBytes = Read(dir / "KESTCHAL.POK");
  for (std::size_t at = 0; at + challenge::kChallengeRecordSize <= challengeBytes.size();
       at += challenge::kChallengeRecordSize) {
    const challenge::ChallengeRecord record =
        challenge::DecodeChallengeRecord(reinterpret_cast<const uint8_t*>(challengeBytes.data() + at));
    text += "challenge of #" + std::to_string(record.challenger) + " to #" + std::to_string(record.challengee) +
            " for " + Amount(record.stake.Value()) + ", status " + std::to_string(record.status) + ", points " +
            std::to_string(record.challengerPoints) + "/" + std::to_string(record.challengeePoints) + "\n";
  }
  return text;
}

namespace {

// Enter until the bet prompt, at most this often: a sign-on asks for fewer.
constexpr int kMostEntersToTheBet = 8;

// The last argument is the length of the text compared, 40 and 23 characters; a change of wording
// must change it too.
bool StepFailureAsked(const CallerScreen& screen) {
  return screen.Text(35, 5, 40) == "Sorry, the challenge could not be saved." &&
         screen.Text(44, 9, 23) == "Press Enter to Continue";
}

bool AtFirstBet(const CallerScreen& screen) { return screen.Text(35, 8, 32) == "Enter amount to bet on each hand"; }

}  // namespace

// Shared by the script and the step queued in the line, because that step can still be there after
// the script is destroyed.
struct CallerScript::State {
  explicit State(CallRig& r) : rig(r) {}
  CallRig& rig;
  std::deque<Piece> pieces;
  bool gone = false;
  bool waiting = false;  // a release is in the line's script
  int told = 0;
  int entersToTheBet = 0;
};

CallerScript::CallerScript(CallRig& rig) : state_(std::make_shared<State>(rig)) {}

// A release still queued finds gone set and returns before it touches the rig or sends a key.
CallerScript::~CallerScript() { state_->gone = true; }

void CallerScript::SignOn() {
  Keys("\r");                   // the ANSI notice
  Keys("Y");                    // colour
  Keys("x");                    // stops the title's flash
  Add({"1\r", nullptr, true});  // a bet any bank allows
}

void CallerScript::Keys(std::string piece) { Add({std::move(piece), nullptr, false}); }

void CallerScript::Keys(std::string piece, std::function<void()> armed) {
  Add({std::move(piece), std::move(armed), false});
}

int CallerScript::stepFailuresTold() const { return state_->told; }

void CallerScript::Add(Piece piece) {
  state_->pieces.push_back(std::move(piece));
  // At most one release is queued at a time; it queues the next itself while pieces remain, so
  // pieces added meanwhile only join the deque.
  if (state_->waiting) return;
  state_->waiting = true;
  // The lambda holds the shared state rather than this, which may be gone when the step runs.
  state_->rig.line.AddStep(0, [state = state_] { Release(state); });
}

void CallerScript::Release(const std::shared_ptr<State>& state) {
  // Cleared before the early return, so that a later Add queues a release again.
  state->waiting = false;
  if (state->gone || state->pieces.empty()) return;
  CallerScreen& screen = state->rig.CallerView();
  std::string keys;
  // The Enter takes no piece from the deque, so the script goes on where it was once the message
  // is answered.
  if (StepFailureAsked(screen)) {
    ++state->told;
    keys = "\r";
  } else {
    Piece& next = state->pieces.front();
    // Emptied before it is called, so it runs once even if its piece stays in front for several
    // waits.
    if (next.before) std::exchange(next.before, nullptr)();
    // The bet stays in front while Enters go out. After eight of them without the prompt, the
    // ninth wait sends the bet anyway, so the script cannot press Enter forever.
    if (next.untilBet && !AtFirstBet(screen) && ++state->entersToTheBet <= kMostEntersToTheBet) {
      keys = "\r";
    } else {
      keys = next.keys;
      state->pieces.pop_front();
    }
  }
  state->rig.line.SendNow(keys);
  if (state->pieces.empty()) return;
  state->waiting = true;
  state->rig.line.AddStep(0, [state] { Release(state); });
}

namespace {

// The drop file names this caller for the next call.
void CallAs(CallRig& rig, std::string_view first, std::string_view last) {
  // The drop file as CallRig::Lay writes it, for another caller.
  rig.dir.Write("DORINFO1.DEF", "TEST BBS\r\nSYS\r\nOP\r\nCOM1\r\n2400 BAUD,N,8,1\r\n0\r\n" + std::string(first) +
                                    "\r\n" + std::string(last) + "\r\nTOWN\r\n1\r\n100\r\n60\r\n");
}

}  // namespace

::testing::AssertionResult FollowingCall(CallRig& rig, FaultyFileSystem& disk) {
  disk.Clear();
  // Keys a stopped call never read are no keys of this one.
  uint8_t unread[64];
  while (rig.line.Read(unread, sizeof unread) > 0) {
  }
  CallAs(rig, "ZED", "RICH");
  CallerScript script(rig);
  script.SignOn();
  script.Keys("Q");
  script.Keys("Y\r");
  // What the rig has sent may include the faulted call, whose own "Thank-You" must not pass for
  // this one's.
  const std::size_t sentBefore = rig.Sent().size();
  int code = -1;
  try {
    code = rig.Run();
  } catch (const SimulatedKill& kill) {
    return ::testing::AssertionFailure() << "the following call stopped at operation " << kill.operation;
  }
  if (code != 0) return ::testing::AssertionFailure() << "the following call ended with " << code;
  const std::vector<std::string> events = rig.LogEvents();
  // Searched from the end, because the log may also hold the ends of earlier calls.
  const auto ended = std::find_if(events.rbegin(), events.rend(), [](const std::string& event) {
    return event.find("call ended: ") != std::string::npos;
  });
  if (ended == events.rend() || *ended != "Zed Rich: call ended: quit") {
    return ::testing::AssertionFailure() << "the following call did not quit:\n" << rig.local.Dump();
  }
  if (rig.Sent().find("Thank-You", sentBefore) == std::string::npos) {
    return ::testing::AssertionFailure() << "the following call did not save:\n" << rig.local.Dump();
  }
  return ::testing::AssertionSuccess();
}

admin::testing::AdminResult RunAdminAt(const fs::path& dir, std::vector<std::string> args, FileSystem& files) {
  std::ostringstream out, err;
  admin::testing::FixedClock clock;
  admin::AdminIo io{out, err, clock, files, false, [] { return std::optional<std::string>(); }};
  // The directory option goes in front of the caller's arguments, so tests pass only the command
  // itself.
  args.insert(args.begin(), {"-d", dir.string()});
  admin::testing::AdminResult result;
  result.status = admin::RunAdmin(args, io);
  result.out = out.str();
  result.err = err.str();
  return result;
}

}  // namespace kestrine::testing
