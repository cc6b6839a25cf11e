#pragma once
// The runs of the fault sweeps: a step that moves money (a challenge issued or answered, a
// result marked seen, a save, a change of kestrine-admin) made again and again, each time with
// the next file operation failing or stopped as a kill would stop it, and each run followed
// by an ordinary call with the fault gone. What the runs read back from the disk: the money,
// whether the files are whole records, and what the players and the challenges hold.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/admin/admin_rig.h"
#include "tests/support/call_rig.h"
#include "tests/support/faulty_file_system.h"

namespace kestrine::testing {

// The players of the sweeps: Anna Short (1), John Smith (2) and Zed Rich (3, who makes the
// call after each run).
std::string SweepPlayers(double johnsBank = 1000, bool withJohn = true);
// Challenges between Anna and Zed: one of Anna's waiting with her stake of 40, and one of
// Zed's that both have seen (the end of a call drops it).
std::string BystandersChallenges();
// Anna's challenge for John, her stake of 100 out of her bank while it waits; her five hands
// made 5 points.
std::string AnnasChallengeForJohn(uint8_t status, uint8_t johnsPoints = 0);

// What a run puts in the file system's way, from the moment it is armed.
struct Fault {
  enum class Kind {
    Fail,      // operation n fails with error, the others are made
    Stop,      // the program stops at operation n, as a kill would stop it
    FailPath,  // the operations on file that touch names fail with error
  };
  Kind kind = Kind::Fail;
  int n = 0;
  int error = 0;
  std::string file;  // a name in the node's directory
  FaultyFileSystem::Touch touch = FaultyFileSystem::Touch::Everything;

  void Arm(FaultyFileSystem& disk, const std::filesystem::path& dir) const;
  // "operation 12 fails with ENOSPC", "a kill at operation 12", "writes to KESTCHAL.POK fail with EIO".
  std::string Name() const;
};

// "ENOSPC" for ENOSPC, and so on for the errors the sweeps use.
const char* ErrorName(int error);

// One sweep's faults: every operation failing with one error in turn, a kill at every
// operation in turn, or each data file and the journal failing for good, in both ways.
struct SweepKind {
  const char* name;  // for a test's name: "ENOSPC", "Kill", "FailingFiles"
  Fault::Kind kind;
  int error = 0;
};

inline void PrintTo(const SweepKind& sweep, std::ostream* out) { *out << sweep.name; }

// The sweeps of the suite: every operation failing with ENOSPC, and a kill at every one; at
// length also EIO, EROFS and the failing files.
std::vector<SweepKind> Sweeps();

// Runs run for each fault of the sweep: for Fail and Stop operation 1, 2, ... until a run
// ends without reaching its fault; for FailPath each file and touch with EIO, ENOSPC and
// EROFS. run says whether its fault was reached. KESTRINE_FAULT_AT=n runs operation n alone.
// Prints, as the trials do, how many runs held and which did not.
void RunSweep(const std::string& what, const SweepKind& sweep,
              const std::function<bool(const Fault& fault, std::string& outcome)>& run);

// The trace of a run's operations, for a failure's message.
std::string TraceText(const FaultyFileSystem& disk);

// Whether both data files are whole records: a player file of 78-byte records and a challenge
// file of 13-byte ones.
::testing::AssertionResult WholeRecords(const std::filesystem::path& dir);

// The players' banks by number and the challenge records in the order of the file, as text:
// two sets of files hold the same money in the same hands when these are equal.
std::string Holdings(const std::filesystem::path& dir);

// The caller's keys for a call under faults, one piece at each of the door's key waits. A
// step that could not be saved asks for an Enter: that is answered before the next piece, so
// one script fits a call whose step failed and one whose step was made.
class CallerScript {
 public:
  explicit CallerScript(CallRig& rig);
  // Whatever is left of the script goes with it: the next call does not get it.
  ~CallerScript();
  CallerScript(const CallerScript&) = delete;
  CallerScript& operator=(const CallerScript&) = delete;

  // From the ANSI notice to the main menu, a known caller or a new one (Enter until the bet,
  // then a bet of 1).
  void SignOn();
  void Keys(std::string piece);
  // The piece is sent once armed has run, at the same key wait.
  void Keys(std::string piece, std::function<void()> armed);
  // How often the caller was asked to press Enter after "Sorry, the challenge could not be saved."
  int stepFailuresTold() const;

 private:
  struct Piece {
    std::string keys;
    std::function<void()> before;
    bool untilBet = false;
  };
  struct State;
  void Add(Piece piece);
  static void Release(const std::shared_ptr<State>& state);

  std::shared_ptr<State> state_;
};

// The ordinary call after a faulted run, on the same directory with the fault gone: Zed Rich
// (in the files, or new after a reset) signs on and quits. Whatever journal the run left is
// finished or undone by it.
::testing::AssertionResult FollowingCall(CallRig& rig, FaultyFileSystem& disk);

// kestrine-admin in this process on the node's directory, through files.
admin::testing::AdminResult RunAdminAt(const std::filesystem::path& dir, std::vector<std::string> args,
                                       FileSystem& files);

}  // namespace kestrine::testing
