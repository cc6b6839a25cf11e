// kestrine.log: what a sysop who saw nothing of the call can read afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "door/challenge/challenge_record.h"
#include "door/challenge/challenge_status.h"
#include "door/core/call_log.h"
#include "door/core/fatal_error.h"
#include "tests/challenge/challenge_files.h"
#include "tests/players/player_fixtures.h"
#include "tests/support/call_rig.h"
#include "tests/support/temp_dir.h"
#include "tests/support/virtual_clock.h"

namespace kestrine::testing {
namespace {

// Drives scripted calls through a test rig and checks what they leave in the log, the player and
// challenge files, the screens and the line. A call test prepares its files and queues its key
// presses and line events before the rig runs, because the whole call then plays out inside that
// one run on a virtual clock. The expected log texts sit in case tables, and points that depend on
// the dealt cards are filled in afterwards from the challenge file. Other tests write to the log
// class directly, or make the log file unwritable to see where its lines go and what the caller is
// told.
const std::string kStarted = "John Smith: call started (COM 1 at 2400 bit/s)";

// A new caller's first lines, and the last of a call that saved him.
const std::string kNewPlayer = "John Smith: new player, number 1, starting with 500.00";
const std::string kEndBank = "John Smith: bank at the end of the call: 500.00";

const std::string kQuit = "John Smith: call ended: quit";

// One way a call goes, and the log lines it leaves. In a line "{challenger's points}" and
// "{challengee's points}" stand for those of the last record the call left in the challenge
// file: the cards come from the clock.
struct EndCase {
  // Also becomes the test's name through the lambda at the end of the table, so it must be unique
  // and made of characters GoogleTest accepts in a test name.
  const char* name;
  // Runs before the call does: it only lays files and queues input. A step that captures the rig
  // by reference is safe to run later because the rig lives until the end of the test body.
  std::function<void(CallRig&)> script;
  // Compared as a whole list, so an extra, missing or reordered log line fails the case.
  std::vector<std::string> events;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failure
// messages, where it would otherwise dump the bytes of the struct.
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

// Replaces every occurrence in place. The search resumes after the inserted text, so a replacement
// that contains the searched text is not replaced again. The searched text must not be empty: an
// empty one matches at every position and the loop would not end.
void Replace(std::string& text, std::string_view what, std::string_view with) {
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
    text.replace(at, what.size(), with);
  }
}

class CallLogTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(CallLogTest, TellsHowTheCallWent) {
  CallRig rig;
  GetParam().script(rig);
  EXPECT_EQ(rig.Run(), 0);
  std::vector<std::string> events = rig.LogEvents();
  const std::string dir = rig.dir.path().string();
  // The temporary directory differs from run to run, so paths in the log are reduced to DIR before
  // the comparison.
  for (std::string& event : events) Replace(event, dir, "DIR");
  std::vector<std::string> expected = GetParam().events;
  const std::string challenges = rig.File("KESTCHAL.POK");
  // Calls without challenges leave the file shorter than one record. The check keeps the offset
  // below from wrapping around, and their expected lines have no points to fill in.
  if (challenges.size() >= challenge::kChallengeRecordSize) {
    const challenge::ChallengeRecord last = challenge::DecodeChallengeRecord(
        reinterpret_cast<const uint8_t*>(challenges.data() + challenges.size() - challenge::kChallengeRecordSize));
    // The numbers go into the expected lines rather than being masked in the real ones, so the
    // points in the log must agree with those stored in the file.
    for (std::string& event : expected) {
      Replace(event, "{challenger's points}", std::to_string(last.challengerPoints));
      Replace(event, "{challengee's points}", std::to_string(last.challengeePoints));
    }
  }
  EXPECT_EQ(events, expected);
}

// Ann Other (1, 900) and John Smith (2, the bank given), and the challenges.
BbsFiles AnnAndJohn(const std::string& challenges, double johnsBank = 1000) {
  BbsFiles files;
  // The order gives Ann number 1 and John number 2, the numbers by which the challenge records
  // below refer to them.
  files.players = players::testing::FileBytes(
      {players::testing::Player("Ann Other", 900, 1), players::testing::Player("John Smith", johnsBank, 2)});
  files.challenges = challenges;
  return files;
}

std::string AnnsChallenge(int points) {
  // The challenged player's number comes first, then the challenger's: 2, 1 is Ann challenging
  // John. The points are stored in one byte, so they must lie between 0 and 255.
  return challenge::testing::EncodedBytes(
      challenge::testing::MakeRecord(2, 1, 100, challenge::OutcomeWaiting, static_cast<uint8_t>(points)));
}

// John answers Ann's challenge for 100 with the key; after a y he plays the five hands
// holding every card, and takes the outcome. Any key refuses it for a bank that cannot
// cover the stake: f stands for that.
void AnswerAnnsChallenge(CallRig& rig, const char* key, std::string_view bet = "10\r") {
  rig.SignOnKnownCaller(bet);
  rig.Caller("+");
  rig.Caller("A");
  rig.Caller(key);
  // The string_view makes this compare the characters; two const char pointers would compare
  // addresses.
  if (key == std::string_view("y")) {
    for (int hand = 0; hand < 5; ++hand) rig.Caller("\r\r");
    rig.Caller("\r");
  }
  if (key == std::string_view("f")) rig.Caller("\r");  // under NON SUFFICIENT FUNDS
  rig.Caller("\r");  // no more challenges
  rig.Caller("Q");
  // The Quit case ends a call with this input alone; the Q before it is what leaves the
  // challenges.
  rig.Caller("QY\r");
}

// The points John's five hands make in that call. The clock is virtual, so the call deals
// him the same cards each time: laid as Ann's points, a number above, equal or below makes
// the outcome the case wants.
int JohnsPoints() {
  // The trial call runs once, on first use, and its result is kept for the cases that follow. It
  // answers through the same helper as the real cases, so a change to the keys there changes both
  // calls alike and the cards stay the same.
  static const int points = [] {
    CallRig rig(AnnAndJohn(AnnsChallenge(0)));
    AnswerAnnsChallenge(rig, "y");
    (void)rig.Run();
    const std::string bytes = rig.File("KESTCHAL.POK");
    // Anything but exactly one record means that the trial went wrong. The -1 then fails the
    // assertion in AcceptAnnsChallenge instead of passing for a score.
    return bytes.size() == challenge::kChallengeRecordSize
               ? challenge::DecodeChallengeRecord(reinterpret_cast<const uint8_t*>(bytes.data())).challengeePoints
               : -1;
  }();
  return points;
}

void AcceptAnnsChallenge(CallRig& rig, int pointsAboveJohns) {
  // A failed ASSERT leaves only this function, which must return void for it to compile; the call
  // itself still runs, without the files or the keys. The score must be above 0 because the
  // winning case lays one point less, which has to fit an unsigned byte.
  ASSERT_GT(JohnsPoints(), 0) << "his cards make no points: Ann's cannot be below them";
  // If John makes 20 points, -1 lays 19 for Ann and he wins, 0 lays 20 for a tie, and 1 lays 21
  // and he loses. With a bank of 1000 and a stake of 100 he ends at 1100, 1000 or 900.
  rig.Lay(AnnAndJohn(AnnsChallenge(JohnsPoints() + pointsAboveJohns)));
  AnswerAnnsChallenge(rig, "y");
}

// John's challenges for Ann with the status given and a stake of their own, in file order.
std::string JohnsChallenges(const std::vector<std::pair<double, uint8_t>>& stakesAndStatuses) {
  std::string bytes;
  for (const auto& [stake, status] : stakesAndStatuses) {
    // Here John, number 2, is the challenger and Ann the challenged player. The 7 and 3 are
    // arbitrary, since the lines about seen results show no points.
    bytes += challenge::testing::EncodedBytes(challenge::testing::MakeRecord(1, 2, stake, status, 7, 3));
  }
  return bytes;
}

constexpr uint8_t Status(challenge::ChallengeOutcome outcome, challenge::ChallengeStage stage) {
  // Packs the outcome and the stage into the single status byte that a record stores.
  return challenge::ChallengeStatus(outcome, stage).Encode();
}

INSTANTIATE_TEST_SUITE_P(
    Calls, CallLogTest,
    ::testing::Values(
        EndCase{"Quit",
                [](CallRig& rig) {
                  rig.SignOnNewCaller();
                  rig.Caller("QY\r");
                },
                {kStarted, kNewPlayer, kEndBank, "John Smith: call ended: quit"}},
        EndCase{"LostCarrier",
                [](CallRig& rig) {
                  rig.SignOnNewCaller();
                  // The carrier drops only after the sign-on, so the player has been created and
                  // the log still gets his bank line.
                  rig.line.AddStep(0, [&rig] { rig.line.carrier = false; });
                },
                {kStarted, kNewPlayer, kEndBank, "John Smith: call ended: lost carrier"}},
        EndCase{"SysopsCtrlX",
                [](CallRig& rig) {
                  rig.SignOnNewCaller();
                  // 0x18 is Ctrl-X, typed on the sysop's side and not sent by the caller.
                  rig.Sysop("\x18", 2000);
                },
                {kStarted, kNewPlayer, kEndBank, "John Smith: call ended: sysop's Ctrl-X"}},
        EndCase{"Inactivity", [](CallRig& rig) { rig.SignOnNewCaller(); },
                {kStarted, kNewPlayer, kEndBank, "John Smith: call ended: inactivity"}},
        EndCase{"HeldLine",
                [](CallRig& rig) {
                  rig.SignOnNewCaller();
                  // 0x13 is XOFF. No XON follows, so output stays held until the door gives up on
                  // the line.
                  rig.Caller("\x13");
                  // A key a minute later keeps the caller from idling out first: only his
                  // terminal's output is held.
                  rig.Caller("z", 60'000);
                },
                {kStarted, kNewPlayer, kEndBank, "John Smith: call ended: held line (no XON or clear-to-send for 4 minutes)"}},
        EndCase{"LeftAtTheAnsiNotice", [](CallRig& rig) { rig.Caller("x"); },
                {kStarted, "John Smith: left at the ANSI notice"}},
        EndCase{"TitleOnAStalledLine",
                [](CallRig& rig) {
                  rig.Caller("\r");
                  rig.Caller("Y");
                  // The caller's side takes nothing more.
                  rig.line.AddStep(0, [&rig] { rig.line.outputPending = 1; });
                },
                {kStarted, "John Smith: the title did not finish in 3 minutes: the line takes nothing; call ended"}},
        EndCase{"MissingPlayerFile",
                [](CallRig& rig) {
                  // Must come before the run, so that the door finds the file gone when it needs
                  // it.
                  rig.Remove("KESTUSER.DAT");
                  rig.SignOnNewCaller();
                },
                {kStarted, "John Smith: fatal error: Missing KESTUSER.DAT File (DIR/kestuser.dat: open: No such file or directory)"}},
        EndCase{"PortThatDoesNotOpen", [](CallRig& rig) { rig.line.openSucceeds = false; },
                {kStarted, "John Smith: Error in Opening Port: COM 1, fake line: it does not open",
                 "John Smith: no carrier: call ended"}},
        EndCase{"ChallengeIssued",
                [](CallRig& rig) {
                  // Both players exist but no challenge does, so the record that supplies the
                  // points is the one this call writes. The stake leaves the bank when the
                  // challenge is issued: 1000 - 50 = 950.
                  rig.Lay(AnnAndJohn(""));
                  rig.SignOnKnownCaller();
                  rig.Caller("+");
                  // The name is typed in small letters, while the log shows it as the player file
                  // spells it.
                  rig.Caller("cann other\r50\r");
                  for (int hand = 0; hand < 5; ++hand) rig.Caller("\r\r");
                  rig.Caller("\r");  // under the points: issued
                  rig.Caller("Q");
                  rig.Caller("QY\r");
                },
                {kStarted, "John Smith: challenged Ann Other for 50.00 with {challenger's points} points",
                 "John Smith: bank at the end of the call: 950.00", kQuit}},
        EndCase{"ChallengeWon", [](CallRig& rig) { AcceptAnnsChallenge(rig, -1); },
                {kStarted,
                 "John Smith: accepted the challenge of Ann Other for 100.00: won ({challengee's points} points to "
                 "{challenger's points})",
                 "John Smith: bank at the end of the call: 1100.00", kQuit}},
        EndCase{"ChallengeLost", [](CallRig& rig) { AcceptAnnsChallenge(rig, 1); },
                {kStarted,
                 "John Smith: accepted the challenge of Ann Other for 100.00: lost ({challengee's points} points to "
                 "{challenger's points})",
                 "John Smith: bank at the end of the call: 900.00", kQuit}},
        EndCase{"ChallengeTied", [](CallRig& rig) { AcceptAnnsChallenge(rig, 0); },
                {kStarted,
                 "John Smith: accepted the challenge of Ann Other for 100.00: a tie ({challengee's points} points to "
                 "{challenger's points})",
                 "John Smith: bank at the end of the call: 1000.00", kQuit}},
        EndCase{"ChallengeRefused",
                [](CallRig& rig) {
                  // The 12 points are arbitrary: a refusal logs only the name and the stake.
                  rig.Lay(AnnAndJohn(AnnsChallenge(12)));
                  AnswerAnnsChallenge(rig, "n");
                },
                {kStarted, "John Smith: refused the challenge of Ann Other for 100.00",
                 "John Smith: bank at the end of the call: 1000.00", kQuit}},
        EndCase{"ChallengeRefusedForWantOfMoney",
                [](CallRig& rig) {
                  // A bank of 50 cannot cover the stake of 100, so the challenge is refused
                  // whatever key is pressed. The sign-on gets 5 in place of the usual 10.
                  rig.Lay(AnnAndJohn(AnnsChallenge(12), 50));
                  AnswerAnnsChallenge(rig, "f", "5\r");
                },
                {kStarted, "John Smith: refused the challenge of Ann Other for 100.00: not enough money in the bank",
                 "John Smith: bank at the end of the call: 50.00", kQuit}},
        EndCase{"ChallengeSkipped",
                [](CallRig& rig) {
                  rig.Lay(AnnAndJohn(AnnsChallenge(12)));
                  AnswerAnnsChallenge(rig, "s");
                },
                {kStarted, "John Smith: skipped the challenge of Ann Other for 100.00",
                 "John Smith: bank at the end of the call: 1000.00", kQuit}},
        EndCase{"ResultsSeen",
                [](CallRig& rig) {
                  using challenge::ChallengeOutcome;
                  constexpr auto kSeen = challenge::ChallengeStage::SeenByChallengee;
                  // Ann's challenge to John lies first and John's four follow, so the results
                  // cover both roles. The different stakes tell the lines apart. The outcome is
                  // named from the challenged player's side: ChallengeeLost is logged as the
                  // challenger having won.
                  rig.Lay(AnnAndJohn(AnnsChallenge(12) +
                                     JohnsChallenges({{20, Status(ChallengeOutcome::Refused, kSeen)},
                                                      {30, Status(ChallengeOutcome::ChallengeeWon, kSeen)},
                                                      {40, Status(ChallengeOutcome::ChallengeeLost, kSeen)},
                                                      {50, Status(ChallengeOutcome::Tie, kSeen)}})));
                  rig.SignOnKnownCaller();
                  rig.Caller("+");
                  rig.Caller("R");
                  // One key for each of the five records, 1 + 4. Adding a record above means
                  // raising this count, or the later keys land on the wrong screen.
                  for (int record = 0; record < 5; ++record) rig.Caller("\r");
                  rig.Caller("\r");  // no more challenges
                  rig.Caller("Q");
                  rig.Caller("QY\r");
                },
                {kStarted,
                 "John Smith: saw the result of the challenge of Ann Other to John Smith for 100.00: waiting",
                 "John Smith: saw the result of the challenge of John Smith to Ann Other for 20.00: refused",
                 "John Smith: saw the result of the challenge of John Smith to Ann Other for 30.00: the challenged "
                 "player won",
                 "John Smith: saw the result of the challenge of John Smith to Ann Other for 40.00: the challenger won",
                 "John Smith: saw the result of the challenge of John Smith to Ann Other for 50.00: a tie",
                 "John Smith: bank at the end of the call: 1000.00", kQuit}}),
    [](const ::testing::TestParamInfo<EndCase>& param) { return std::string(param.param.name); });

TEST(CallFlowTitle, AStalledTitleClosesThePortAndTouchesNoFile) {
  CallRig rig;
  rig.Caller("\r");
  rig.Caller("Y");
  // The same stall as in the TitleOnAStalledLine case; this test looks at the port and the files
  // instead of the log.
  rig.line.AddStep(0, [&rig] { rig.line.outputPending = 1; });
  EXPECT_EQ(rig.Run(), 0);
  EXPECT_EQ(rig.line.closeCount, 1);
  EXPECT_FALSE(rig.line.isOpen);
  EXPECT_EQ(rig.File("KESTUSER.DAT"), "");
  // 180,000 ms is the 3 minutes that the log line names. They pass on the virtual clock, so the
  // test does not really wait.
  EXPECT_GE(rig.clock.MonotonicMs(), 180'000);
}

TEST(CallLog, ALineHoldsTheTimeTheNodeAndTheCallerPlainAndInOneLine) {
  TempDir dir;
  VirtualClock clock({2026, 12, 22, 9, 5, 7, 0});
  KeptFallbackLog fallback;
  core::CallLog log(RealFiles(), dir.path(), clock, fallback);
  // Until a caller is set, a dash stands in the place of his name.
  log.Write("before the name is known");
  log.SetCaller(std::string("Jo\x1b]0;x\x07\x82l\0\0", 10));  // a stored name: é, zero bytes
  log.Write("an event\nwith a line end");
  const std::string node = dir.path().string();
  // Control characters must not reach the log, where they could break a line or drive a terminal:
  // the 0x1B and 0x07 in the name and the line end in the event each come out as a space. The byte
  // 0x82 is é in code page 437 and is written as UTF-8.
  EXPECT_EQ(dir.Read("kestrine.log"), "2026-12-22 09:05:07 [" + node + "] -: before the name is known\n" +
                                          "2026-12-22 09:05:07 [" + node + "] Jo ]0;x \u00e9l: an event with a line end\n");
  EXPECT_TRUE(fallback.lines.empty());
}

// Its lines then go to the fallback (standard error and syslog), the first time with why.
TEST(CallLog, ALogThatCannotBeWrittenSendsItsLinesToTheFallback) {
  TempDir dir;
  // A directory under the log's name makes opening it for writing fail, without relying on file
  // permissions, which would not stop a privileged user.
  std::filesystem::create_directory(dir / "kestrine.log");
  VirtualClock clock({2026, 12, 22, 9, 5, 7, 0});
  KeptFallbackLog fallback;
  core::CallLog log(RealFiles(), dir.path(), clock, fallback);
  log.Write("one");
  // A line counts as recorded when the fallback took it, even though the log file did not.
  EXPECT_TRUE(log.lastLineRecorded());
  fallback.takes = false;
  log.Write("two");
  EXPECT_FALSE(log.lastLineRecorded()) << "nowhere took it";
  const std::string node = dir.path().string();
  // The reason comes once, before the first line; the second line follows without it. The fake
  // fallback keeps the line "two" although it reports that it did not take it, so the attempt can
  // be seen here.
  EXPECT_EQ(fallback.lines,
            (std::vector<std::string>{"the log cannot be written (" + (dir / "kestrine.log").string() +
                                          ": open: Is a directory); its lines come here",
                                      "2026-12-22 09:05:07 [" + node + "] -: one",
                                      "2026-12-22 09:05:07 [" + node + "] -: two"}));
}

TEST(CallLog, ALogThatCannotBeWrittenNeverStopsTheCall) {
  CallRig rig;
  std::filesystem::create_directory(rig.dir / "kestrine.log");
  rig.SignOnNewCaller();
  rig.Caller("QY\r");
  EXPECT_EQ(rig.Run(), 0);
  // The new player is saved, so the call ran through to its normal end without a log.
  EXPECT_EQ(rig.SavedPlayers().size(), 1u);
}

// A fatal error under BBS software: nobody sees the local screen, so the caller is told.
// He hears that the SysOp has been told only when the log, or its fallback, took the line.
struct ToldCase {
  const char* name;
  // False puts a directory in the log file's place, so that it cannot be opened.
  bool logWritable;
  bool fallbackTakes;
  // Compared with exactly 61 screen cells, the length of the longer message. The shorter one has
  // 36 characters and needs 25 spaces after it, which also shows that nothing about the SysOp
  // follows.
  const char* line;
};

void PrintTo(const ToldCase& c, std::ostream* os) { *os << c.name; }

class FatalErrorForTheCaller : public ::testing::TestWithParam<ToldCase> {};

TEST_P(FatalErrorForTheCaller, WhenNobodyWatchesTheCallerGetsOneLine) {
  CallRig rig;
  // The missing file is what brings on the fatal error during the call.
  rig.Remove("OPEN.POK");
  if (!GetParam().logWritable) std::filesystem::create_directory(rig.dir / "kestrine.log");
  rig.fallback.takes = GetParam().fallbackTakes;
  rig.SignOnNewCaller();
  // Even a call cut short by a fatal error returns 0.
  EXPECT_EQ(rig.Run(), 0);
  EXPECT_EQ(rig.CallerView().Text(11, 12, 61), GetParam().line);
  EXPECT_EQ(rig.line.closeCount, 1);
}

// Either record alone is enough for the second sentence: the first case has only the log, the
// second only the fallback. With neither, the caller must not read that the SysOp has been told.
INSTANTIATE_TEST_SUITE_P(
    Logs, FatalErrorForTheCaller,
    ::testing::Values(
        ToldCase{"Logged", true, false, "The game is not available right now. The SysOp has been told."},
        ToldCase{"InTheFallback", false, true, "The game is not available right now. The SysOp has been told."},
        ToldCase{"Nowhere", false, false, "The game is not available right now.                         "}),
    [](const ::testing::TestParamInfo<ToldCase>& c) { return std::string(c.param.name); });

TEST(FatalErrorOnTheLocalScreen, AWatchedScreenOrLocalPlaySendsNothingNew) {
  // Two situations in which somebody can read the local screen: a remote call with the sysop
  // watching, and a game played at the machine itself.
  for (bool local : {false, true}) {
    SCOPED_TRACE(local ? "local play" : "the sysop watches");
    CallRig rig;
    rig.sysopWatches = !local;
    rig.Remove("OPEN.POK");
    if (local) {
      // In local play the name and the answer come from the local keyboard, as there is no remote
      // caller to send them.
      rig.Sysop("John Smith\r");
      rig.Sysop("Y");
    } else {
      rig.SignOnNewCaller();
    }
    EXPECT_EQ(rig.Run(local ? std::vector<std::string>{"-L"} : std::vector<std::string>{}), 0);
    // The notice must not go down the line, while the next check makes sure that the error did
    // show on the local screen.
    EXPECT_EQ(rig.Sent().find(core::kNotAvailableText), std::string::npos);
    EXPECT_NE(rig.local.Dump().find("Missing OPEN.POK File"), std::string::npos);
  }
}

}  // namespace
}  // namespace kestrine::testing

namespace kestrine::testing {
namespace {

// A mistake in KESTRINE.INI never stops a call: each line the door cannot use is logged, and
// its key keeps its default.
TEST(CallLog, ASettingsLineTheDoorCannotUseIsLoggedAndTheCallGoesOn) {
  CallRig rig;
  // One line for each kind of mistake: a key that does not exist, and a known key with a value it
  // does not take.
  rig.dir.Write("kestrine.ini", "Colours = many\nBbsTime = tomorrow\n");
  rig.SignOnNewCaller();
  rig.Caller("QY\r");
  EXPECT_EQ(rig.Run(), 0);
  const std::vector<std::string> events = rig.LogEvents();
  // Stops the test before the indexing below if fewer than two lines were logged.
  ASSERT_GE(events.size(), 2u);
  // The dash shows that the settings are read before the caller's name is known, so these lines
  // come ahead of those about the call.
  EXPECT_EQ(events[0], "-: KESTRINE.INI line 1: no key is named \"Colours\"; ignored");
  EXPECT_EQ(events[1], "-: KESTRINE.INI line 2: BbsTime takes this-call or the-day, not \"tomorrow\"; the-day is used");
  EXPECT_EQ(rig.SavedPlayers().size(), 1u);
}

}  // namespace
}  // namespace kestrine::testing
