// Several nodes of one BBS at once (tests/faults/node_calls.h), case by case: a challenge
// issued on one node and answered on another while the challenger goes on playing, two new
// callers signing on together, and one caller on two nodes.
#include <chrono>
#include <csignal>
#include <latch>
#include <ostream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "door/challenge/challenge_record.h"
#include "door/challenge/challenge_status.h"
#include "tests/faults/call_steps.h"
#include "tests/faults/fault_files.h"
#include "tests/faults/node_calls.h"
#include "tests/support/door_challenges.h"
#include "tests/support/door_hands.h"

namespace kestrine::testing {
namespace {

using challenge::ChallengeOutcome;

constexpr int kBystanders = 40;
// Anna plays on while Bob answers, waiting this long between hands; her bank covers every
// hand she can play meanwhile, lost.
constexpr std::chrono::milliseconds kBetweenHands{40};
constexpr int kStake = 250;

// Lays out the shared files: bystanders and their challenges, then the known callers.
std::string LayPlayers(const SharedBbs& bbs, int bystanders, const std::vector<KnownCaller>& callers) {
  // A fixed seed, so each run lays the same files and a failure can be repeated.
  std::mt19937 random(15);
  bbs.Write("KESTUSER.DAT", ManyPlayers(bystanders, callers, random));
  bbs.Write("KESTCHAL.POK", ManyChallenges(200, std::min(bystanders, kBystanders), random));
  return bbs.Read("KESTUSER.DAT");
}

// --- A challenge across two nodes ---------------------------------------------------------

struct CrossNodeCase {
  const char* name;
  char answer;            // Bob's key at the question: y or n
  // Settles who waits before quitting: true holds Bob until annaEnded, false holds Anna until
  // bobEnded. Only one side waits at the end, so the two cannot block each other.
  bool challengerFirst;   // Anna's call ends before Bob's
  bool challengerLooks;   // Anna sees the result in her own call before it ends
};

void PrintTo(const CrossNodeCase& c, std::ostream* out) { *out << c.name; }

class ChallengeAcrossNodes : public ::testing::TestWithParam<CrossNodeCase> {};

// Filled in by Anna's thread and read by the test after the join, which is why it needs no lock.
// BobRun is used the same way.
struct AnnaRun {
  HandsSeen seen;
  std::vector<int> points;
  double bankAfterIssue = 0;  // on her panel, back in the main menu
  double netAtIssue = 0;      // her hands' results by then
  std::string resultShown;  // the outcome line of her results list
  ::testing::AssertionResult walked = ::testing::AssertionSuccess();
  std::optional<int> exitCode;
};

struct BobRun {
  HandsSeen seen;
  std::vector<int> points;
  ::testing::AssertionResult walked = ::testing::AssertionSuccess();
  std::optional<int> exitCode;
};

struct Moments {
  // Anna sets issued, and Bob waits for it before his door starts; Bob sets answered, which ends
  // her loop of hands. The last two are set by the threads' guards.
  CallEvent issued, answered, annaEnded, bobEnded;
};

::testing::AssertionResult AnnaPlays(DoorLine& door, const CrossNodeCase& c, Moments& at, AnnaRun& run) {
  if (auto in = SignOnToMainMenu(door, CallerKind::Known); !in) return in;
  ReadStatusPanel(door.screen(), run.seen);
  // The result of this hand goes into netAtIssue, so the bank check at the issue covers hands and
  // stake together.
  if (auto played = PlayMoneyHand(door, " ", run.seen); !played) return played;
  if (auto issued = IssueChallenge(door, "bob node", std::to_string(kStake), run.points); !issued) return issued;
  // IssueChallenge stops short of the last key; this Enter issues the challenge and takes the
  // stake.
  door.Send("\r");
  if (auto seen = door.ReadUntil(kChallengeMenuReady); !seen) return seen;
  door.Send("Q");
  if (auto seen = door.ReadUntil(kMainMenuReady); !seen) return seen;
  ReadStatusPanel(door.screen(), run.seen);
  run.bankAfterIssue = run.seen.bank;
  run.netAtIssue = run.seen.net;
  at.issued.Set();
  // She goes on playing all the while Bob answers, a hand at least every so often.
  const auto giveUp = std::chrono::steady_clock::now() + DoorLine::kTimeout;
  // At least one hand is played, even if Bob has answered already. WaitFor is both the pause of 40
  // ms and the test for his answer, and giveUp ends the loop if no answer comes in time.
  do {
    if (auto played = PlayMoneyHand(door, "R ", run.seen); !played) return played;
  } while (!at.answered.WaitFor(kBetweenHands) && std::chrono::steady_clock::now() < giveUp);
  if (!c.challengerFirst) {
    // Bob's call is over before this last hand, so Anna's later play and save come after his save
    // and must not undo what it stored.
    at.bobEnded.Wait();
    if (auto played = PlayMoneyHand(door, "", run.seen); !played) return played;
  }
  if (c.challengerLooks) {
    if (auto chosen = ChooseChallengeItem(door, "R"); !chosen) return chosen;
    if (auto seen = door.ReadUntil("Press <ENTER> to Continue <Q> Quit"); !seen) return seen;
    // Cut after the last character that is no space. For a blank line find_last_not_of gives npos,
    // and npos + 1 wraps to 0, which leaves an empty string.
    std::string shown = door.screen().Text(44, 10, 33);
    run.resultShown = shown.substr(0, shown.find_last_not_of(' ') + 1);
    door.Send("\r");
    if (auto passed = door.ReadUntil("NO MORE CHALLENGES FOUND"); !passed) return passed;
    if (auto seen = door.ReadUntil("Press Enter to Continue"); !seen) return seen;
    door.Send("\r");
    if (auto seen = door.ReadUntil(kChallengeMenuReady); !seen) return seen;
    door.Send("Q");
    if (auto seen = door.ReadUntil(kMainMenuReady); !seen) return seen;
  }
  return QuitFromMainMenu(door);
}

::testing::AssertionResult BobAnswers(DoorLine& door, const CrossNodeCase& c, Moments& at, BobRun& run) {
  if (auto seen = OnToTheChallengeQuestion(door); !seen) return seen;
  if (auto answered = AnswerTheChallenge(door, c.answer, run.points); !answered) return answered;
  if (auto seen = door.ReadUntil(kChallengeMenuReady); !seen) return seen;
  door.Send("Q");
  if (auto seen = door.ReadUntil(kMainMenuReady); !seen) return seen;
  ReadStatusPanel(door.screen(), run.seen);
  // Set before the wait for annaEnded: Anna's loop runs until this event, so the other order would
  // hold both calls until her timeout.
  at.answered.Set();
  if (c.challengerFirst) at.annaEnded.Wait();
  return QuitFromMainMenu(door);
}

TEST_P(ChallengeAcrossNodes, BothBanksBothEarningsAndTheRecordAreRight) {
  const CrossNodeCase& c = GetParam();
  SharedBbs bbs(2);
  const std::string before = LayPlayers(bbs, kBystanders, {{"Anna Node", 5001}, {"Bob Node", 5008}});
  const std::multiset<WaitingChallenge> waiting = WaitingChallenges(bbs.Read("KESTCHAL.POK"));
  const players::PlayerRecord anna = *FindPlayer(before, "Anna Node");
  const players::PlayerRecord bob = *FindPlayer(before, "Bob Node");
  bbs.node(0).SetCaller("ANNA", "NODE");
  bbs.node(1).SetCaller("BOB", "NODE");

  Moments moments;
  AnnaRun annaRun;
  BobRun bobRun;
  {
    std::thread annaThread([&] {
      // Declared before the door, so destroyed after it: annaEnded comes once her door is gone. If
      // AnnaPlays fails early, the guard sets issued too and Bob is not left waiting.
      const CallEvents ends({&moments.issued, &moments.annaEnded});
      DoorLine door(bbs.node(0).path());
      annaRun.walked = AnnaPlays(door, c, moments, annaRun);
      annaRun.exitCode = door.WaitForExit();
    });
    std::thread bobThread([&] {
      const CallEvents ends({&moments.answered, &moments.bobEnded});
      // Keeps Bob's sign-on behind the issue, so that he finds the challenge waiting.
      moments.issued.Wait();
      DoorLine door(bbs.node(1).path());
      bobRun.walked = BobAnswers(door, c, moments, bobRun);
      bobRun.exitCode = door.WaitForExit();
    });
    annaThread.join();
    bobThread.join();
  }
  // Checked on the main thread after the joins: a failed ASSERT returns from the function, and a
  // thread not yet joined would then end the program.
  ASSERT_TRUE(annaRun.walked);
  ASSERT_TRUE(bobRun.walked);
  EXPECT_EQ(annaRun.exitCode, 0);
  EXPECT_EQ(bobRun.exitCode, 0);

  // The stake left Anna's bank when she issued; then the door's rules settle it.
  const int annaPoints = SumOfPoints(annaRun.points);
  const int bobPoints = c.answer == 'y' ? SumOfPoints(bobRun.points) : 0;
  ChallengeOutcome outcome = ChallengeOutcome::Refused;
  double annaGets = kStake, annaEarns = 0, bobGets = 0;  // refused: her stake back
  // annaGets is what comes back to her bank after the stake of 250 left it. If Bob has fewer
  // points she gets 500, a gain of 250, and he pays 250; if he has more, she gets 0 and he gains
  // 250. A tie keeps the values set for a refusal.
  if (c.answer == 'y' && bobPoints > annaPoints) {
    outcome = ChallengeOutcome::ChallengeeWon;
    annaGets = 0;
    annaEarns = -kStake;
    bobGets = kStake;
  } else if (c.answer == 'y' && bobPoints < annaPoints) {
    outcome = ChallengeOutcome::ChallengeeLost;
    annaGets = 2 * kStake;
    annaEarns = kStake;
    bobGets = -kStake;
  } else if (c.answer == 'y') {
    outcome = ChallengeOutcome::Tie;
  }
  if (c.challengerLooks) {
    // As the challenger reads the challengee's outcome.
    const char* seen = outcome == ChallengeOutcome::ChallengeeWon    ? "OPPONENT WON --YOU LOST!!!"
                       : outcome == ChallengeOutcome::ChallengeeLost ? "$$$  YOU WON THE BATTLE  $$$"
                       : outcome == ChallengeOutcome::Tie            ? "oooohh IT WAS A TIE, NOBODY WINS"
                                                                     : "Too Bad...Challengee HAS REFUSED";
    EXPECT_EQ(annaRun.resultShown.substr(annaRun.resultShown.find_first_not_of(' ')), seen);
  }
  SCOPED_TRACE("Anna " + std::to_string(annaPoints) + " points, Bob " + std::to_string(bobPoints));
  // With 5001 at the start and 20 won at hands by then, 4771 is due.
  EXPECT_EQ(Cents(annaRun.bankAfterIssue), Cents(anna.bank.Value() + annaRun.netAtIssue - kStake))
      << "the stake leaves Anna's bank as she issues";
  // Bob plays no hand, so only the challenge moves his bank: 5008 becomes 5258 or 4758, or stays.
  EXPECT_EQ(Cents(bobRun.seen.bank), Cents(bob.bank.Value() + bobGets)) << "Bob's panel after his answer";

  std::map<std::string, ExpectedPlayer> expected;
  players::PlayerRecord annaAfter = AfterTheCall(anna, annaRun.seen, true);
  // Replaces the bank AfterTheCall took from her panel, because the settlement comes from Bob's
  // call and her last panel need not show it. With 15 lost at hands and a won challenge: 5001 - 15
  // - 250 + 500 = 5236.
  annaAfter.bank = Real48::FromDouble(anna.bank.Value() + annaRun.seen.net - kStake + annaGets);
  annaAfter.challengeEarnings = Real48::FromDouble(anna.challengeEarnings.Value() + annaEarns);
  players::PlayerRecord bobAfter = AfterTheCall(bob, bobRun.seen, true);
  // Bob's bank stays as his panel showed it, which was checked above against the rules.
  bobAfter.challengeEarnings = Real48::FromDouble(bob.challengeEarnings.Value() + bobGets);
  expected["Anna Node"] = {annaAfter};
  expected["Bob Node"] = {bobAfter};
  EXPECT_TRUE(PlayerFileHolds(before, bbs.Read("KESTUSER.DAT"), expected));

  const std::string challenges = bbs.Read("KESTCHAL.POK");
  int found = 0;
  for (std::size_t at = 0; at + challenge::kChallengeRecordSize <= challenges.size();
       at += challenge::kChallengeRecordSize) {
    const auto record = challenge::DecodeChallengeRecord(reinterpret_cast<const uint8_t*>(challenges.data() + at));
    // Bystanders' challenges lie in the same file; only those from Anna to Bob are judged.
    if (record.challenger != anna.number || record.challengee != bob.number) continue;
    ++found;
    EXPECT_EQ(Cents(record.stake.Value()), Cents(kStake));
    EXPECT_EQ(challenge::ChallengeStatus::Decode(record.status).Outcome(), outcome);
    EXPECT_EQ(record.challengerPoints, annaPoints);
    EXPECT_EQ(record.challengeePoints, bobPoints);
  }
  // Settled and seen by both, it is finished: the end of a call drops it.
  EXPECT_EQ(found, c.challengerLooks && c.answer == 'y' ? 0 : 1) << "the challenge is there once, until finished";
  // Anna's challenge did not exist when waiting was taken and waits no longer now, so the two sets
  // must be equal.
  EXPECT_EQ(WaitingChallenges(challenges), waiting) << "the other challenges are as they were";
  EXPECT_TRUE(bbs.LeftClean());
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Answers, ChallengeAcrossNodes,
                         ::testing::Values(
                             CrossNodeCase{"AcceptedAndTheChallengerEndsFirst", 'y', true, false},
                             CrossNodeCase{"AcceptedAndTheChallengeeEndsFirst", 'y', false, false},
                             CrossNodeCase{"RefusedAndTheChallengerEndsFirst", 'n', true, false},
                             CrossNodeCase{"RefusedAndTheChallengeeEndsFirst", 'n', false, false},
                             CrossNodeCase{"AcceptedAndSeenByTheChallengerWhileTheChallengeePlays", 'y', true, true},
                             CrossNodeCase{"AcceptedAndSeenByTheChallengerAfterTheChallengeeLeft", 'y', false, true},
                             CrossNodeCase{"RefusedAndSeenByTheChallenger", 'n', true, true}),
                         [](const ::testing::TestParamInfo<CrossNodeCase>& param) { return std::string(param.param.name); });

// --- New callers at once --------------------------------------------------------------------

struct NewCallersCase {
  const char* name;
  int bystanders;
  int admitted;  // of the two
};

void PrintTo(const NewCallersCase& c, std::ostream* out) { *out << c.name; }

class NewCallersAtOnce : public ::testing::TestWithParam<NewCallersCase> {};

// Holds a CallEvent, whose mutex can be neither copied nor moved, so the test keeps these in a
// plain array.
struct NewCall {
  HandsSeen seen;
  ::testing::AssertionResult walked = ::testing::AssertionSuccess();
  bool toldNoRoom = false;
  std::optional<int> exitCode;
  CallEvent inTheMainMenu;  // or turned away
};

void SignOnAsNew(DoorLine& door, NewCall& run, CallEvent& quit) {
  // Releases the test on each way out: a failed walk, no room, or the normal end.
  const CallEvents ends({&run.inTheMainMenu});
  run.walked = Walk(door, Then(ToTitle(), {Key(" ", "Checking user file")}));
  const auto inOrNoRoom = [&door](const CallerScreen&) {
    return door.received().find("Press any key to take your seat") != std::string::npos ||
           door.received().find("has no room for new players") != std::string::npos;
  };
  if (run.walked) run.walked = door.ReadUntil(inOrNoRoom, "the welcome or no room");
  if (!run.walked) return;
  if (door.received().find("has no room for new players") != std::string::npos) {
    run.toldNoRoom = true;
    return;
  }
  run.walked = Walk(door, After(ToMainMenu(CallerKind::New), ToWelcome()));
  if (!run.walked) return;
  ReadStatusPanel(door.screen(), run.seen);
  // Set by hand here, since the guard would act only on return: the test sets quit after this
  // event, and this call waits for quit.
  run.inTheMainMenu.Set();
  quit.Wait();
  run.walked = QuitFromMainMenu(door);
}

TEST_P(NewCallersAtOnce, EachGetsANumberOfHisOwnAtSignOn) {
  const NewCallersCase& c = GetParam();
  SharedBbs bbs(2);
  const std::string before = LayPlayers(bbs, c.bystanders, {});
  const char* names[] = {"Anna New", "Bob New"};
  bbs.node(0).SetCaller("ANNA", "NEW");
  bbs.node(1).SetCaller("BOB", "NEW");

  NewCall runs[2];
  std::string during;
  {
    CallEvent quit;
    // Holds both threads until the second arrives, so the two doors start close together and
    // compete for the next number.
    std::latch start(2);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < 2; ++i) {
      threads.emplace_back([&, i] {
        start.arrive_and_wait();
        DoorLine door(bbs.node(i).path());
        SignOnAsNew(door, runs[i], quit);
        runs[i].exitCode = door.WaitForExit();
      });
    }
    runs[0].inTheMainMenu.Wait();
    runs[1].inTheMainMenu.Wait();
    // Both calls still run: whoever is in has his record on disk already.
    during = bbs.Read("KESTUSER.DAT");
    // Must come before the joins: admitted calls wait for it in the main menu.
    quit.Set();
    for (std::thread& thread : threads) thread.join();
  }

  std::map<std::string, ExpectedPlayer> expected;
  std::set<int16_t> numbers;
  int admitted = 0;
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_TRUE(runs[i].walked);
    EXPECT_EQ(runs[i].exitCode, 0);
    if (runs[i].toldNoRoom) {
      EXPECT_FALSE(FindPlayer(during, names[i]));
      continue;
    }
    ++admitted;
    const std::optional<players::PlayerRecord> added = FindPlayer(during, names[i]);
    ASSERT_TRUE(added) << "the record is added at sign-on";
    numbers.insert(added->number);
    players::PlayerRecord record = NewPlayerRecord(names[i]);
    // The number is taken as found, since either caller may be first; whether it is right shows in
    // the comparison with wanted.
    record.number = added->number;
    expected[names[i]] = {AfterTheCall(record, runs[i].seen, false)};
  }
  EXPECT_EQ(admitted, c.admitted);
  std::set<int16_t> wanted;
  // With 40 bystanders and two admitted: 41 and 42; with 1998 and one admitted: 1999. A number
  // given twice would leave the set one short.
  for (int n = 1; n <= c.admitted; ++n) wanted.insert(static_cast<int16_t>(c.bystanders + n));
  EXPECT_EQ(numbers, wanted) << "one more than the highest, each his own";
  EXPECT_TRUE(PlayerFileHolds(before, bbs.Read("KESTUSER.DAT"), expected));
  EXPECT_TRUE(bbs.LeftClean());
}

INSTANTIATE_TEST_SUITE_P(Room, NewCallersAtOnce,
                         ::testing::Values(NewCallersCase{"BothFit", kBystanders, 2},
                                           NewCallersCase{"OnlyOneFitsTheLastPlace", 1998, 1}),
                         [](const ::testing::TestParamInfo<NewCallersCase>& param) {
                           return std::string(param.param.name);
                         });

// --- One caller, one node -------------------------------------------------------------------

constexpr std::string_view kAlreadyPlaying = R"(








          You are already playing on another line.





 Returning you to Kestrine Sample BBS)";

// Runs three calls of one caller: the first stays signed on, the second is turned away while it
// does, and the third gets in after the first is killed.
TEST(OneCallerOneNode, ASecondNodeTurnsHimAwayAndAKilledCallFreesHimAtOnce) {
  SharedBbs bbs(2);
  LayPlayers(bbs, kBystanders, {{"Anna Node", 5001}});
  bbs.node(0).SetCaller("ANNA", "NODE");
  bbs.node(1).SetCaller("ANNA", "NODE");

  DoorLine first(bbs.node(0).path());
  ASSERT_TRUE(SignOnToMainMenu(first, CallerKind::Known));
  // Taken after the first sign-on, so anything that call has already written is not blamed on the
  // second.
  const std::string players = bbs.Read("KESTUSER.DAT");
  const std::string challenges = bbs.Read("KESTCHAL.POK");
  {
    DoorLine second(bbs.node(1).path());
    ASSERT_TRUE(PassAnsiNoticeAndTitle(second));
    EXPECT_EQ(second.WaitForExit(), 0);
    EXPECT_TRUE(ScreenMatches(second.screen().model(), kAlreadyPlaying));
  }
  EXPECT_EQ(bbs.Read("KESTUSER.DAT"), players) << "the second call touches nothing";
  EXPECT_EQ(bbs.Read("KESTCHAL.POK"), challenges);
  EXPECT_NE(bbs.node(1).Read("kestrine.log").find("Anna Node: already playing on another line; caller handed back"),
            std::string::npos)
      << bbs.node(1).Read("kestrine.log");

  first.Kill();
  // 128 plus the signal number, 137 for SIGKILL, is the exit code expected of a killed door.
  EXPECT_EQ(first.WaitForExit(), 128 + SIGKILL);
  DoorLine again(bbs.node(1).path());
  HandsSeen seen;
  ASSERT_TRUE(SignOnToMainMenu(again, CallerKind::Known)) << "the killed call does not hold him";
  ReadStatusPanel(again.screen(), seen);
  ASSERT_TRUE(PlayMoneyHand(again, " R ", seen));
  ASSERT_TRUE(QuitFromMainMenu(again));
  std::map<std::string, ExpectedPlayer> expected;
  // The expected record starts from the file as it stood during the first call, so one game more
  // is due for the third call and nothing more for the killed one.
  expected["Anna Node"] = {AfterTheCall(*FindPlayer(players, "Anna Node"), seen, true)};
  EXPECT_TRUE(PlayerFileHolds(players, bbs.Read("KESTUSER.DAT"), expected));
}

}  // namespace
}  // namespace kestrine::testing
