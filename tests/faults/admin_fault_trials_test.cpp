// Each change of kestrine-admin that moves money or drops challenges, made again and again with
// one file operation after another failing (a disk that fails, one that fills up, one mounted
// read-only) or stopped there as a kill -9 would stop it; then a plain check and a call.
// Whichever operation it is, the files stay whole records, the change is made whole or not at
// all, no stake is paid twice, the journal is gone after the call, and a change that was not
// made says so with exit status 2.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "admin/exit_status.h"
#include "door/challenge/step_journal.h"
#include "tests/challenge/challenge_files.h"
#include "tests/faults/step_runs.h"
#include "tests/support/door_challenges.h"

namespace kestrine::testing {
namespace {

namespace fs = std::filesystem;

struct AdminChange {
  const char* name;
  const char* what;
  std::string challenges;
  std::vector<std::string> args;
};

void PrintTo(const AdminChange& change, std::ostream* out) { *out << change.name; }

std::vector<AdminChange> AdminChanges() {
  const std::string waitingForJohn = AnnasChallengeForJohn(challenge::OutcomeWaiting);
  // John's own challenge for Zed, his stake of 50 out of his bank.
  const std::string johnsForZed = challenge::testing::RecordBytes(3, 2, 50, challenge::OutcomeWaiting);
  // Anna's challenge for a player who is gone, and one from a player who is gone for Zed.
  const std::string forNobody = challenge::testing::RecordBytes(7, 1, 100, challenge::OutcomeWaiting) +
                                challenge::testing::RecordBytes(3, 8, 30, challenge::OutcomeWaiting);
  return {
      {"Set", "kestrine-admin set", BystandersChallenges(), {"set", "John Smith", "bank=1234"}},
      {"Delete",
       "kestrine-admin delete",
       BystandersChallenges() + waitingForJohn + johnsForZed,
       {"delete", "John Smith", "--yes"}},
      {"Reset", "kestrine-admin reset", BystandersChallenges() + waitingForJohn, {"reset", "--yes"}},
      {"ResetKeepingNames",
       "kestrine-admin reset --keep-names",
       BystandersChallenges() + waitingForJohn,
       {"reset", "--keep-names", "--yes"}},
      {"Repair", "kestrine-admin check --repair", BystandersChallenges() + forNobody, {"check", "--repair", "--yes"}},
  };
}

// What one run of the change under a fault left, and what the check and the call after it did.
struct ChangeOutcome {
  bool reached = false;
  bool killed = false;
  admin::testing::AdminResult result;
  std::vector<std::string> trace;
  std::string traceText;
  ::testing::AssertionResult whole = ::testing::AssertionSuccess();

  int checkStatus = -1;
  std::string checkOut;
  ::testing::AssertionResult followed = ::testing::AssertionSuccess();
  ::testing::AssertionResult wholeAfter = ::testing::AssertionSuccess();
  bool journalAfter = false;
  std::string holdings;
  double money = 0;
};

BbsFiles Files(const AdminChange& change) {
  BbsFiles files;
  files.players = SweepPlayers();
  files.challenges = change.challenges;
  return files;
}

// The change on a node's directory (a call's: the call after it is made there), then the
// check and the call.
ChangeOutcome Change(const AdminChange& change, const std::optional<Fault>& fault) {
  ChangeOutcome run;
  CallRig rig(Files(change));
  FaultyFileSystem disk;
  rig.disk = &disk;
  if (fault) fault->Arm(disk, rig.dir.path());
  try {
    run.result = RunAdminAt(rig.dir.path(), change.args, disk);
  } catch (const SimulatedKill&) {
    run.killed = true;
  }
  run.reached = fault && (fault->kind == Fault::Kind::FailPath || disk.reached());
  run.trace = disk.trace();
  run.traceText = TraceText(disk);
  run.whole = WholeRecords(rig.dir.path());
  disk.Clear();

  const admin::testing::AdminResult check = RunAdminAt(rig.dir.path(), {"check"}, disk);
  run.checkStatus = check.status;
  run.checkOut = check.out + check.err;
  run.followed = FollowingCall(rig, disk);
  run.wholeAfter = WholeRecords(rig.dir.path());
  run.journalAfter = fs::exists(rig.dir / challenge::kStepJournalName);
  run.holdings = Holdings(rig.dir.path());
  run.money = MoneyOnDisk(rig.dir.path());
  return run;
}

class AdminChangeUnderFaults : public ::testing::TestWithParam<std::tuple<AdminChange, SweepKind>> {
 protected:
  void SetUp() override {
    // The files as the check and the call leave them without the change, and after it.
    CallRig rig(Files(change()));
    FaultyFileSystem disk;
    rig.disk = &disk;
    ASSERT_LE(RunAdminAt(rig.dir.path(), {"check"}, disk).status, admin::kProblemsFound);
    ASSERT_TRUE(FollowingCall(rig, disk));
    before_.holdings = Holdings(rig.dir.path());
    before_.money = MoneyOnDisk(rig.dir.path());
    after_ = Change(change(), std::nullopt);
    ASSERT_EQ(after_.result.status, admin::kDone) << after_.result.err;
    ASSERT_TRUE(after_.followed);
    ASSERT_NE(after_.holdings, before_.holdings) << "the change changes nothing";
    // The first operation of the writing: the backup of the first file it changes.
    const auto backup = std::find_if(after_.trace.begin(), after_.trace.end(),
                                     [](const std::string& line) { return line.find(".bak") != std::string::npos; });
    ASSERT_NE(backup, after_.trace.end());
    writingFrom_ = static_cast<int>(backup - after_.trace.begin()) + 1;
  }
  const AdminChange& change() const { return std::get<0>(GetParam()); }

  // Whether a failure at this fault comes while the change is written.
  bool InTheWriting(const Fault& fault) const {
    if (fault.kind == Fault::Kind::FailPath) return fault.touch == FaultyFileSystem::Touch::Writes;
    return fault.n >= writingFrom_;
  }

  ChangeOutcome before_;
  ChangeOutcome after_;
  int writingFrom_ = 0;
};

TEST_P(AdminChangeUnderFaults, IsMadeWholeOrNotAtAllAndSaysWhichWithItsExitStatus) {
  RunSweep(change().what, std::get<1>(GetParam()), [this](const Fault& fault, std::string& outcome) {
    const ChangeOutcome run = Change(change(), fault);
    const std::string replay = "\n" + run.result.err + run.traceText;
    EXPECT_TRUE(run.whole) << "right after the change" << replay;
    EXPECT_LE(run.checkStatus, admin::kProblemsFound) << "the check after it could not read the files:\n"
                                                      << run.checkOut << replay;
    EXPECT_TRUE(run.followed) << replay;
    EXPECT_TRUE(run.wholeAfter) << "after the call" << replay;
    EXPECT_FALSE(run.journalAfter) << "the journal outlived the call" << replay;
    EXPECT_TRUE(run.holdings == before_.holdings || run.holdings == after_.holdings)
        << "the players and challenges are neither as before the change:\n"
        << before_.holdings << "nor as after it:\n"
        << after_.holdings << "but:\n"
        << run.holdings << replay;
    EXPECT_TRUE(run.money == before_.money || run.money == after_.money)
        << "the money is " << run.money << ", where it was " << before_.money << " before the change and "
        << after_.money << " after it" << replay;

    const bool made = run.holdings == after_.holdings;
    if (fault.kind == Fault::Kind::Stop) {
      EXPECT_EQ(run.killed, run.reached) << replay;
    }
    // A repair that was made may leave what a failing read showed it (it says which), and
    // then exits 1.
    const bool leftSome = run.result.status == admin::kProblemsFound &&
                          run.result.out.find("\nnot repaired: ") != std::string::npos;
    if (fault.kind != Fault::Kind::Stop && run.reached) {
      EXPECT_EQ(run.result.status == admin::kDone || leftSome, made)
          << (made ? "a change that was made ended with " + std::to_string(run.result.status)
                   : std::string("a change that was not made was said to be done"))
          << replay;
      if (!made) {
        EXPECT_EQ(run.result.status, admin::kCannotRead) << replay;
        EXPECT_NE(run.result.err.find("kestrine-admin: "), std::string::npos) << replay;
        if (InTheWriting(fault)) {
          EXPECT_NE(run.result.err.find("could not write "), std::string::npos) << replay;
        }
      }
    }
    if (!run.reached) {
      outcome = "ran through";
    } else {
      outcome = std::string(run.killed ? "killed, " : "") + (made ? "made" : "not made");
    }
    return run.reached;
  });
}

INSTANTIATE_TEST_SUITE_P(AdminChanges, AdminChangeUnderFaults,
                         ::testing::Combine(::testing::ValuesIn(AdminChanges()), ::testing::ValuesIn(Sweeps())),
                         [](const ::testing::TestParamInfo<std::tuple<AdminChange, SweepKind>>& c) {
                           return std::string(std::get<0>(c.param).name) + "_" + std::get<1>(c.param).name;
                         });

}  // namespace
}  // namespace kestrine::testing
