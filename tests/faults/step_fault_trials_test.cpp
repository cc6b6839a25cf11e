// Each step of a call that moves money or saves, made again and again with one file
// operation after another failing (a disk that fails, one that fills up, one mounted
// read-only) or stopped there as a kill -9 would stop the door, counted from the key that
// begins the step to the end of the call; then an ordinary call. Whichever operation it is,
// the files stay whole records, the step is made once or not at all, no cent is made or lost,
// the journal is gone after the next call, and a step that was not made was told to the
// caller and logged.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "door/challenge/challenge_status.h"
#include "door/challenge/step_journal.h"
#include "tests/challenge/challenge_files.h"
#include "tests/faults/fault_files.h"
#include "tests/faults/step_runs.h"
#include "tests/support/door_challenges.h"

namespace kestrine::testing {
namespace {

namespace fs = std::filesystem;
using challenge::ChallengeOutcome;
using challenge::ChallengeStage;
using challenge::ChallengeStatus;

uint8_t StatusByte(ChallengeOutcome outcome, ChallengeStage stage) { return ChallengeStatus(outcome, stage).Encode(); }

BbsFiles Players(double johnsBank = 1000, bool withJohn = true) {
  BbsFiles files;
  files.players = SweepPlayers(johnsBank, withJohn);
  return files;
}

enum class Saved {
  Challenge,   // a step of the challenge menu: told in the panel when it cannot be made
  CallRecord,  // the end of the call: told on the last screen
  NewPlayer,   // a new player's first save at sign-on: a fatal error when it cannot be made
};

using Arm = std::function<void()>;

struct DoorStep {
  const char* name;
  const char* what;
  BbsFiles files;
  // The caller's keys; arm goes with the key that begins the step.
  std::function<void(CallerScript& keys, const Arm& arm)> call;
  Saved saved = Saved::Challenge;
};

void PrintTo(const DoorStep& step, std::ostream* out) { *out << step.name; }

// Enter at the hold step and at the points of each of the five hands; the Enter at the
// prompt under them is the step's.
void FiveHands(CallerScript& keys) {
  for (int key = 0; key < 10; ++key) keys.Keys("\r");
}

void QuitFromTheChallengeMenu(CallerScript& keys) {
  keys.Keys("Q");
  keys.Keys("Q");
  keys.Keys("Y\r");
}

std::vector<DoorStep> DoorSteps() {
  std::vector<DoorStep> steps;
  BbsFiles issue = Players();
  issue.challenges = BystandersChallenges();
  steps.push_back({"Issue", "issuing a challenge", issue, [](CallerScript& keys, const Arm& arm) {
                     keys.SignOn();
                     keys.Keys("+");
                     keys.Keys("c");
                     keys.Keys("anna short\r");
                     keys.Keys("100\r");
                     FiveHands(keys);
                     keys.Keys("\r", arm);
                     QuitFromTheChallengeMenu(keys);
                   }});

  BbsFiles waiting = Players();
  waiting.challenges = BystandersChallenges() + AnnasChallengeForJohn(challenge::OutcomeWaiting);
  steps.push_back({"Accept", "accepting a challenge", waiting, [](CallerScript& keys, const Arm& arm) {
                     keys.SignOn();
                     keys.Keys("+");
                     keys.Keys("A");
                     keys.Keys("y");
                     FiveHands(keys);
                     keys.Keys("\r", arm);
                     keys.Keys("\r");  // no more challenges
                     QuitFromTheChallengeMenu(keys);
                   }});
  const auto answer = [](const char* key) {
    return [key](CallerScript& keys, const Arm& arm) {
      keys.SignOn();
      keys.Keys("+");
      keys.Keys("A");
      keys.Keys(key, arm);
      keys.Keys("\r");
      QuitFromTheChallengeMenu(keys);
    };
  };
  steps.push_back({"Refuse", "refusing a challenge", waiting, answer("n")});
  // Seen in the results list before: skipped, it waits as it did when it was issued.
  BbsFiles seen = Players();
  seen.challenges = BystandersChallenges() +
                    AnnasChallengeForJohn(StatusByte(ChallengeOutcome::Waiting, ChallengeStage::SeenByChallengee));
  steps.push_back({"Skip", "skipping a challenge", seen, answer("s")});

  BbsFiles poor = Players(50);
  poor.challenges = waiting.challenges;
  steps.push_back(
      {"RefuseForLackOfMoney", "refusing a challenge for lack of money", poor, [](CallerScript& keys, const Arm& arm) {
         keys.SignOn();
         keys.Keys("+");
         keys.Keys("A");
         keys.Keys("y");        // any key: his bank cannot cover the stake
         keys.Keys("\r", arm);  // under NON SUFFICIENT FUNDS
         keys.Keys("\r");
         QuitFromTheChallengeMenu(keys);
       }});

  // The results list marks what each side has seen; the file holds the one record it shows.
  const auto results = [](CallerScript& keys, const Arm& arm) {
    keys.SignOn();
    keys.Keys("+");
    keys.Keys("R", arm);
    keys.Keys("\r");  // the record
    keys.Keys("\r");  // no more challenges
    QuitFromTheChallengeMenu(keys);
  };
  BbsFiles won = Players();
  won.challenges =
      AnnasChallengeForJohn(StatusByte(ChallengeOutcome::ChallengeeWon, ChallengeStage::SeenByChallengee), 12);
  won.callerFirst = "ANNA";
  won.callerLast = "SHORT";
  steps.push_back({"ChallengerSeesTheResult", "the challenger's look at a result", won, results});
  BbsFiles refused = Players();
  refused.challenges = AnnasChallengeForJohn(StatusByte(ChallengeOutcome::Refused, ChallengeStage::New));
  steps.push_back({"ChallengeeSeesHisRefusal", "the challengee's look at his refusal", refused, results});

  BbsFiles finished = Players();
  finished.challenges =
      BystandersChallenges() + AnnasChallengeForJohn(StatusByte(ChallengeOutcome::Tie, ChallengeStage::SeenByBoth));
  steps.push_back({"EndOfCall", "the end of a call", finished,
                   [](CallerScript& keys, const Arm& arm) {
                     keys.SignOn();
                     keys.Keys("Q");
                     keys.Keys("Y\r", arm);
                   },
                   Saved::CallRecord});

  BbsFiles newcomer = Players(0, false);
  newcomer.challenges = BystandersChallenges();
  steps.push_back({"NewPlayer", "a new player's sign-on", newcomer,
                   [](CallerScript& keys, const Arm& arm) {
                     arm();  // as the door starts
                     keys.SignOn();
                     keys.Keys("Q");
                     keys.Keys("Y\r");
                   },
                   Saved::NewPlayer});
  return steps;
}

// What one call under a fault left, and what the ordinary call after it left.
struct CallOutcome {
  bool reached = false;
  bool killed = false;
  int stepFailuresTold = 0;
  std::string sent;
  std::string localScreen;
  std::vector<std::string> logged;  // kestrine.log's lines, and those it could not take
  std::string trace;
  ::testing::AssertionResult whole = ::testing::AssertionSuccess();
  std::string players, challenges;
  std::vector<std::string> temporaries;

  ::testing::AssertionResult followed = ::testing::AssertionSuccess();
  ::testing::AssertionResult wholeAfter = ::testing::AssertionSuccess();
  bool journalAfter = false;
  std::string holdings;
  double money = 0;
};

CallOutcome CallUnder(const DoorStep& step, const std::optional<Fault>& fault) {
  CallOutcome run;
  CallRig rig(step.files);
  FaultyFileSystem disk;
  rig.disk = &disk;
  {
    CallerScript keys(rig);
    step.call(keys, [&] {
      if (fault) fault->Arm(disk, rig.dir.path());
    });
    try {
      rig.Run();
    } catch (const SimulatedKill&) {
      run.killed = true;
    }
    run.stepFailuresTold = keys.stepFailuresTold();
  }
  run.reached = fault && (fault->kind == Fault::Kind::FailPath || disk.reached());
  run.trace = TraceText(disk);
  run.sent = rig.Sent();
  run.localScreen = rig.local.Dump();
  run.logged = rig.LogEvents();
  run.logged.insert(run.logged.end(), rig.fallback.lines.begin(), rig.fallback.lines.end());
  run.whole = WholeRecords(rig.dir.path());
  run.players = rig.File("KESTUSER.DAT");
  run.challenges = rig.File("KESTCHAL.POK");
  run.temporaries = Temporaries(rig.dir.path());

  run.followed = FollowingCall(rig, disk);
  run.wholeAfter = WholeRecords(rig.dir.path());
  run.journalAfter = fs::exists(rig.dir / challenge::kStepJournalName);
  run.holdings = Holdings(rig.dir.path());
  run.money = MoneyOnDisk(rig.dir.path());
  return run;
}

bool Logged(const std::vector<std::string>& lines, std::string_view text) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

// A line that tells of a failure. It need not name the fault itself: a look for a file that
// failed leaves the name as the door spells it, and the open of that tells "No such file".
bool FailureLogged(const std::vector<std::string>& lines) {
  return std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find("could not") != std::string::npos || line.find("fatal error: ") != std::string::npos;
  });
}

class StepUnderFaults : public ::testing::TestWithParam<std::tuple<DoorStep, SweepKind>> {
 protected:
  void SetUp() override {
    // The files as the ordinary call leaves them without the step, and after it.
    CallRig rig(step().files);
    FaultyFileSystem disk;
    rig.disk = &disk;
    ASSERT_TRUE(FollowingCall(rig, disk));
    before_.holdings = Holdings(rig.dir.path());
    before_.money = MoneyOnDisk(rig.dir.path());
    after_ = CallUnder(step(), std::nullopt);
    ASSERT_TRUE(after_.followed);
    if (step().saved != Saved::CallRecord) {
      ASSERT_NE(after_.holdings, before_.holdings) << "the step changes nothing";
    }
    ASSERT_EQ(after_.stepFailuresTold, 0);
  }
  const DoorStep& step() const { return std::get<0>(GetParam()); }

  // Whether the step was made in the run.
  bool Made(const CallOutcome& run) const {
    if (step().saved == Saved::CallRecord) return run.players == after_.players && run.challenges == after_.challenges;
    return run.holdings == after_.holdings;
  }

  CallOutcome before_;
  CallOutcome after_;
};

TEST_P(StepUnderFaults, IsMadeOnceOrNotAtAllAndKeepsEveryCent) {
  RunSweep(step().what, std::get<1>(GetParam()), [this](const Fault& fault, std::string& outcome) {
    const CallOutcome run = CallUnder(step(), fault);
    const std::string replay = "\n" + run.trace;
    EXPECT_TRUE(run.whole) << "right after the call" << replay;
    EXPECT_TRUE(run.followed) << replay;
    EXPECT_TRUE(run.wholeAfter) << "after the following call" << replay;
    EXPECT_FALSE(run.journalAfter) << "the journal outlived the following call" << replay;
    EXPECT_TRUE(run.holdings == before_.holdings || run.holdings == after_.holdings)
        << "the players and challenges are neither as before the step:\n"
        << before_.holdings << "nor as after it:\n"
        << after_.holdings << "but:\n"
        << run.holdings << replay;
    EXPECT_TRUE(run.money == before_.money || run.money == after_.money)
        << "the money is " << run.money << ", where it was " << before_.money << " before the step and " << after_.money
        << " after it" << replay;

    const bool made = Made(run);
    const bool stepTold = run.sent.find("Sorry, the challenge could not be saved.") != std::string::npos;
    const bool recordTold = run.sent.find("Sorry, your record could not be saved.") != std::string::npos;
    const bool fatal = run.localScreen.find("Missing ") != std::string::npos;
    if (fault.kind == Fault::Kind::Stop) {
      EXPECT_EQ(run.killed, run.reached) << replay;
    } else if (!fatal) {
      // Anything else is a script that lost its way, which would test nothing.
      EXPECT_TRUE(Logged(run.logged, "call ended: quit")) << "the call did not quit\n"
                                                          << ::testing::PrintToString(run.logged) << replay;
    }
    if (fault.kind != Fault::Kind::Stop && run.reached) {
      switch (step().saved) {
        case Saved::Challenge:
          EXPECT_FALSE(made && stepTold) << "a step that was made was told as not saved" << replay;
          EXPECT_TRUE(made || stepTold || fatal) << "a step that was not made was not told\n"
                                                 << run.localScreen << replay;
          break;
        case Saved::CallRecord:
          // A challenge file that cannot be opened then ends the door at once, the player file
          // saved: the log tells the sysop, as his guide says.
          if (Logged(run.logged, "could not open the challenge file: ")) {
            EXPECT_FALSE(made || recordTold) << replay;
          } else {
            EXPECT_EQ(made, !recordTold) << (made ? "a save that was made was told as not saved"
                                                  : "a save that was not made was not told")
                                         << "\n"
                                         << run.localScreen << replay;
          }
          break;
        case Saved::NewPlayer:
          EXPECT_TRUE(made || fatal) << "a first save that was not made was not told\n" << run.localScreen << replay;
          break;
      }
      if (stepTold || recordTold || fatal) {
        EXPECT_TRUE(FailureLogged(run.logged)) << "the failure is not logged" << replay;
      }
      // A kill leaves its temporaries to the next call, which knows them by a writer that is
      // gone; in this one process the writer never goes, so only a failure is asked after them.
      EXPECT_EQ(run.temporaries, std::vector<std::string>{}) << replay;
    }
    if (!run.reached) {
      outcome = "ran through";
    } else {
      outcome = std::string(run.killed ? "killed, " : "") + (made ? "made" : "not made");
    }
    return run.reached;
  });
}

INSTANTIATE_TEST_SUITE_P(DoorSteps, StepUnderFaults,
                         ::testing::Combine(::testing::ValuesIn(DoorSteps()), ::testing::ValuesIn(Sweeps())),
                         [](const ::testing::TestParamInfo<std::tuple<DoorStep, SweepKind>>& c) {
                           return std::string(std::get<0>(c.param).name) + "_" + std::get<1>(c.param).name;
                         });

}  // namespace
}  // namespace kestrine::testing
