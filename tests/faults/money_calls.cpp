/*
 * Walks one door call of a money trial from sign-on to quit, with a kill armed at a chosen key.
 * LayMoneyBbs writes both data files and SetMoneyCaller names the caller, both before the door
 * starts; PlayMoneyCall then takes the issuing or the answering path. Both paths meet at the stake
 * key and the quit keys, where the KillPlan decides whether a kill is armed. NextCall runs
 * afterwards, on a door of its own.
 */
#include "tests/faults/money_calls.h"

#include <thread>
#include <vector>

#include "door/challenge/challenge_record.h"
#include "tests/faults/fault_files.h"
#include "tests/support/door_challenges.h"

namespace kestrine::testing {

namespace {

// With Anna and Bob this makes 1999 players. The busy-BBS trial draws its callers from numbers 1
// to 1997, so the two must change together.
constexpr int kBystanders = 1997;

// Leaves the challenge menu and quits: the keys Q, Q and the "Y" of the quit question.
::testing::AssertionResult QuitFromTheChallengeMenu(DoorLine& door, const KillPlan& plan) {
  // Planned before the first Q goes, since the kill is counted from the keys sent so far: after 12
  // keys it falls on key 15, the Y.
  plan.Before(door, KillAt::QuitKey, 3);
  return LeaveChallengeMenuAndQuit(door);
}

::testing::AssertionResult AnnaIssues(DoorLine& door, int stake, const KillPlan& plan) {
  if (auto seen = SignOnToMainMenu(door, CallerKind::Known); !seen) return seen;
  std::vector<int> points;
  if (auto issued = IssueChallenge(door, "bob short", std::to_string(stake), points); !issued) return issued;
  plan.SendStakeKey(door, "\r");
  return QuitFromTheChallengeMenu(door, plan);
}

::testing::AssertionResult BobAnswers(DoorLine& door, char key, const KillPlan& plan) {
  if (auto seen = OnToTheChallengeQuestion(door); !seen) return seen;
  std::vector<int> points;
  const auto sendStakeKey = [&plan](DoorLine& line, std::string_view stakeKey) { plan.SendStakeKey(line, stakeKey); };
  if (auto answered = AnswerTheChallenge(door, key, points, sendStakeKey); !answered) return answered;
  return QuitFromTheChallengeMenu(door, plan);
}

std::string AnnasChallengeForBob(const BbsDirectory& bbs, int stake) {
  challenge::ChallengeRecord record;
  record.challenger = SavedPlayer(bbs, "Anna Short")->number;
  record.challengee = SavedPlayer(bbs, "Bob Short")->number;
  record.stake = Real48::FromDouble(stake);
  record.status = challenge::OutcomeWaiting;
  const challenge::ChallengeRecordBytes bytes = challenge::EncodeChallengeRecord(record);
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

}  // namespace

void KillPlan::Before(DoorLine& door, KillAt place, int keysAhead) const {
  if (at == place) door.PlanKill(door.sends() + keysAhead, delay);
}

void KillPlan::SendStakeKey(DoorLine& door, std::string_view key) const {
  if (at != KillAt::StakeKey || !onFirstWrite) {
    Before(door, KillAt::StakeKey);
    door.Send(key);
    return;
  }
  // Watched before the key goes, so that no write can come first.
  DirectoryWatch watch(door.directory());
  door.Send(key);
  // When neither file changes within the timeout, no kill comes and the call goes on.
  if (watch.WaitForAny({"KESTUSER.DAT", "KESTCHAL.POK"}, DoorLine::kTimeout)) door.Kill();
}

void LayMoneyBbs(const BbsDirectory& bbs, MoneyAction action, int stake, std::mt19937& random) {
  // Banks far above any stake: a bank never falls to the floor the status panel holds it at
  // (which pays money in).
  std::vector<KnownCaller> callers = {{"Anna Short", 1000000}, {"Bob Short", 1000002}};
  // For an answer the stake has already moved: with 250, Anna's bank is 999750 and the waiting
  // challenge holds the rest, so the total is the same as for an issue.
  if (action != 'i') callers[0].bank -= stake;
  bbs.Write("KESTUSER.DAT", ManyPlayers(kBystanders, callers, random));
  std::string challenges = ManyChallenges(3000, kBystanders, random);
  // Needs the player file written above, because both player numbers are looked up in it.
  if (action != 'i') challenges += AnnasChallengeForBob(bbs, stake);
  bbs.Write("KESTCHAL.POK", challenges);
}

void SetMoneyCaller(const BbsDirectory& bbs, MoneyAction action) { bbs.SetCaller(action == 'i' ? "ANNA" : "BOB", "SHORT"); }

::testing::AssertionResult PlayMoneyCall(DoorLine& door, MoneyAction action, int stake, const KillPlan& plan) {
  return action == 'i' ? AnnaIssues(door, stake, plan) : BobAnswers(door, action, plan);
}

::testing::AssertionResult NextCall(const BbsDirectory& bbs) {
  bbs.SetCaller("ANNA", "SHORT");
  DoorLine next(bbs.path());
  if (auto seen = SignOnToMainMenu(next, CallerKind::Known); !seen) return seen;
  return QuitFromMainMenu(next);
}

}  // namespace kestrine::testing
