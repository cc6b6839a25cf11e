// check on sound, damaged and odd files: the report as the sysop reads it and the exit
// status; check --repair: the files in their sound form, the originals kept.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "admin/challenge_words.h"
#include "admin/data_files.h"
#include "admin/exit_status.h"
#include "door/challenge/challenge_record.h"
#include "door/players/bank_limits.h"
#include "door/players/player_file.h"
#include "door/players/player_record.h"
#include "tests/admin/admin_rig.h"
#include "tests/challenge/challenge_files.h"

namespace kestrine::admin {
namespace {

using namespace kestrine::admin::testing;
using kestrine::testing::BbsDirectory;

// Neither Ann nor Bob gives hand counts, so both take the defaults of 10 hands played, 4 won and 3
// games. Those are in limits, and a case shows only the damage it lays itself.
const Person kAnn{1, "Ann Lee", 500};
const Person kBob{2, "Bob Ray", 300};

// The bank's exponent byte says zero while its other bytes do not.
std::string WithBankNoNumber(std::string bytes, std::size_t record) {
  // The record index counts from zero while the report counts from one, so index 0 comes out as
  // "record 1". The string must already hold that record, since the position is not checked.
  bytes[record * players::kPlayerRecordSize + players::kBankOffset] = 0;
  // A nonzero byte is set so that the value cannot pass for a plain zero, even when the bank had
  // zero bytes there.
  bytes[record * players::kPlayerRecordSize + players::kBankOffset + 3] = 0x11;
  return bytes;
}

// The same for a challenge's stake.
std::string WithStakeNoNumber(std::string bytes, std::size_t record) {
  // Here too the index is one less than the number in the report: index 2 damages the stake of
  // challenge 3.
  bytes[record * challenge::kChallengeRecordSize + challenge::kStakeOffset] = 0;
  bytes[record * challenge::kChallengeRecordSize + challenge::kStakeOffset + 2] = 0x40;
  return bytes;
}

// One directory to check, with the exit status and the whole output expected of it. The report is
// compared in full, so an extra line, a missing line or another order of lines fails the case.
struct CheckCase {
  const char* name;
  // A function rather than file contents, because some cases remove a file or put a FIFO in its
  // place.
  std::function<void(const BbsDirectory&)> lay;  // changes the sample directory
  int status;
  std::string report;  // the output, the directory's path as DIR
};

// The text to look for must not be empty: an empty one would be found at each place again and the
// loop would not end.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  // The search goes on behind the text just put in, so a replacement that contains the searched
  // text is not replaced again.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// A sound player file with #1 and #2, for cases whose damage lies in another file: the challenges
// they lay between 1 and 2 then name players who exist.
void TwoPlayers(const BbsDirectory& dir) { dir.Write("KESTUSER.DAT", PlayerBytes({kAnn, kBob})); }

// In these cases status 0 goes with sound files, even when a note is printed, 1 with problems
// found and 2 with a file that cannot be read at all.
std::vector<CheckCase> CheckCases() {
  return {
      {"SoundFiles", TwoPlayers, 0, "The files are sound.\n"},
      {"ATrailingPartialRecord",
       [](const BbsDirectory& dir) { dir.Write("KESTUSER.DAT", PlayerBytes({kAnn, kBob}) + std::string(30, 'x')); }, 1,
       "KESTUSER.DAT: problem: 30 bytes after the last whole record, no player (the file is not whole records)\n"
       "Problems found.\n"},
      {"DuplicateNumbersAndNames",
       [](const BbsDirectory& dir) {
         // Numbers run 1, 1, 3 and names Ann, Bob, Ann, so record 1 clashes with record 2 by
         // number and with record 3 by name. Each clash gets its own line.
         dir.Write("KESTUSER.DAT", PlayerBytes({kAnn, {1, "Bob Ray", 300}, {3, "Ann Lee", 20}}));
       },
       1,
       "KESTUSER.DAT: problem: records 1, 2 all carry number 1; a repair keeps it for the first and numbers the "
       "others anew\n"
       "KESTUSER.DAT: problem: records 1, 3 all carry the name Ann Lee; a repair keeps the first and gives it the "
       "others' banks and challenges\n"
       "Problems found.\n"},
      {"ImpossibleValues",
       [](const BbsDirectory& dir) {
         // Bob has a bank of -5 with 3 hands played, 7 won and 0 games. That makes three faults in
         // one record, which the report joins into a single line.
         dir.Write("KESTUSER.DAT", WithBankNoNumber(PlayerBytes({kAnn, {2, "Bob Ray", -5, 3, 7, 0}}), 0));
       },
       1,
       "KESTUSER.DAT: problem: record 1 (#1 Ann Lee): its bank is no number\n"
       "KESTUSER.DAT: problem: record 2 (#2 Bob Ray): a bank of -5.00, 7 hands won of 3 played and hands counted in "
       "no game\n"
       "Problems found.\n"},
      // The ceiling is the door's own: a bank a cent above it, earnings a cent beyond it (a billion
      // or more is written as the door writes it).
      {"ValuesACentBeyondTheCeiling",
       [](const BbsDirectory& dir) {
         // 1,000,000,000.00 is one cent more than the ceiling of 999,999,999.99. Bob holds exactly
         // the ceiling and must not be reported, although a Real48 keeps it as about
         // 999,999,999.9902: the limit has to allow for that rounding.
         players::PlayerRecord ann = Record({1, "Ann Lee", 1'000'000'000.00});
         // Earnings may be negative, so their limit holds on both sides of zero; a bank's lower
         // limit is zero.
         ann.challengeEarnings = Real48::FromDouble(-1'000'000'000.00);
         dir.Write("KESTUSER.DAT", PlayerBytes({ann, Record({2, "Bob Ray", 999'999'999.99})}));
       },
       1,
       "KESTUSER.DAT: problem: record 1 (#1 Ann Lee): a bank of 1000,000,000.00 and challenge earnings of "
       "-1000000000.00\n"
       "Problems found.\n"},
      {"ChallengesNamingMissingPlayersOrUnknownStages",
       [](const BbsDirectory& dir) {
         TwoPlayers(dir);
         // Challenge 1 is sound and gets no line. Challenge 2 names #7, challenge 3 has status 3,
         // and the three letters at the end are too short for a record; that leftover is reported
         // before the challenges.
         dir.Write("KESTCHAL.POK", ChallengeBytes({{1, 2, 50, 9}, {1, 7, 20, 9}, {2, 1, 5, 3}}) + "abc");
       },
       1,
       "KESTCHAL.POK: problem: 3 bytes after the last whole record (the file is not whole records)\n"
       "KESTCHAL.POK: problem: challenge 2 names player #7, who is not in the player file\n"
       "KESTCHAL.POK: problem: challenge 3 has unknown status 3 (kept as it is)\n"
       "Problems found.\n"},
      // No sound bank stakes below zero or above the ceiling, nor a number that is none, and no
      // player challenges himself.
      {"ImpossibleStakesAndSelfChallenges",
       [](const BbsDirectory& dir) {
         TwoPlayers(dir);
         // The outer call damages index 2, the third challenge, whose 50 would otherwise be sound.
         // A Real48 cannot hold 5e30 exactly, which is where the odd digits in the expected report
         // come from. That challenge has status 25 and no longer waits, yet its stake is checked
         // all the same.
         dir.Write("KESTCHAL.POK", WithStakeNoNumber(ChallengeBytes({{1, 2, -500, 9}, {2, 1, 5e30, 25}, {1, 2, 50, 9},
                                                                     {2, 2, 30, 9}}),
                                                     2));
       },
       1,
       "KESTCHAL.POK: problem: challenge 1 has a stake of -500.00, below zero\n"
       "KESTCHAL.POK: problem: challenge 2 has a stake of 5000000000002285394759038,009,344.00, above "
       "999,999,999.99\n"
       "KESTCHAL.POK: problem: challenge 3 has a stake that is no number\n"
       "KESTCHAL.POK: problem: challenge 4 is of #2 to himself\n"
       "Problems found.\n"},
      {"ConfigurationAndDropFileWithMissingLines",
       [](const BbsDirectory& dir) {
         TwoPlayers(dir);
         dir.Write("KESTRINE.DAT", "My BBS\r\n.\r\nCOM 1\r\n");
         // Two files are short in this case, and both must be reported: the first problem does not
         // end the check.
         dir.Write("DORINFO1.DEF", "A\r\nB\r\n");
       },
       1,
       "KESTRINE.DAT: problem: 3 lines where the door reads 5 (run kestrine-setup)\n"
       "DORINFO1.DEF: problem: DIR/./DORINFO1.DEF has 2 lines where the door reads 12\n"
       "Problems found.\n"},
      // The drop file the door would read is the one checked, whatever its kind.
      {"AShortDoor32WhereThereIsNoDorinfo",
       [](const BbsDirectory& dir) {
         TwoPlayers(dir);
         // With DORINFO1.DEF gone the check goes on to the next kind of drop file. The report's
         // label is then DOOR32.SYS, while the path keeps the spelling the file has on disk.
         std::filesystem::remove(dir.path() / "DORINFO1.DEF");
         dir.Write("door32.sys", "2\r\n-1\r\n57600\r\n");
       },
       1,
       "DOOR32.SYS: problem: DIR/./door32.sys has 3 lines where the door reads 10\n"
       "Problems found.\n"},
      {"AFifoInPlaceOfThePlayerFile",
       [](const BbsDirectory& dir) {
         // mkfifo fails when the name is already taken, so whatever the sample has there goes
         // first.
         std::filesystem::remove(dir.path() / "KESTUSER.DAT");
         // A failed ASSERT leaves only this lambda, not the test that called it; the test would go
         // on and fail on the report as well.
         ASSERT_EQ(::mkfifo((dir.path() / "KESTUSER.DAT").c_str(), 0600), 0);
       },
       2,
       "KESTUSER.DAT: cannot read: DIR/KESTUSER.DAT: open: not a regular file\n"
       "A file cannot be read.\n"},
      {"AMissingWelcomeText", [](const BbsDirectory& dir) { std::filesystem::remove(dir.path() / "OPEN.POK"); }, 2,
       "OPEN.POK: cannot read: DIR/open.pok: open: No such file or directory\n"
       "A file cannot be read.\n"},
      {"ADropFileNotThereIsOnlyANote", [](const BbsDirectory& dir) { std::filesystem::remove(dir.path() / "DORINFO1.DEF"); },
       0,
       "DORINFO1.DEF: note: not read (looked for DIR/dorinfo1.def, DIR/door32.sys and DIR/door.sys: No such "
       "file or directory); the BBS writes it for each call\n"
       "The files are sound.\n"},
  };
}

// GoogleTest finds this by the argument's type, so it must stay in the namespace of CheckCase. It
// makes a failure show the case's name instead of a dump of the struct.
void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.name; }

class CheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckTest, ReportsWhatItFinds) {
  const CheckCase& c = GetParam();
  BbsDirectory dir;
  c.lay(dir);
  // A FIFO is never opened here: the test would wait for a writer.
  auto playerFile = [&] {
    return std::filesystem::is_regular_file(dir.path() / "KESTUSER.DAT") ? dir.Read("KESTUSER.DAT") : "(no file)";
  };
  // Taken after the case has laid its files and before the check runs, so that any difference
  // later is the check's doing.
  const std::string players = playerFile();
  const AdminResult run = RunAdminIn(dir, {"check"});
  EXPECT_EQ(run.status, c.status) << run.err;
  // The directory's path is not known when the cases are written, so it is turned into DIR before
  // the comparison.
  EXPECT_EQ(Replaced(run.out, dir.path().string(), "DIR"), c.report);
  // A check changes nothing.
  EXPECT_EQ(playerFile(), players);
}

// The case name becomes part of the test's name, so it must be unique in the list and made of
// letters and digits only.
INSTANTIATE_TEST_SUITE_P(Admin, CheckTest, ::testing::ValuesIn(CheckCases()),
                         [](const ::testing::TestParamInfo<CheckCase>& param) { return param.param.name; });

// The two files before a repair and after it. The last two members have defaults, so a case that
// needs neither can stop after the four file contents.
struct RepairCase {
  const char* name;
  std::string players;
  std::string challenges;
  std::string playersAfter;
  std::string challengesAfter;
  std::string says = "";    // a line of the repair's report, when given
  bool keepsMoney = false;  // no cent made or lost
};

// What the files hold in money: every bank and every stake still waiting for its answer.
int64_t CentsHeld(const std::string& players, const std::string& challenges) {
  // The sum is rounded to whole cents, so the small error of Real48 fractions does not count as a
  // difference. A stake no longer held is left out, since its money is already in a bank and would
  // be counted twice.
  double held = 0;
  const players::PlayerTable table = players::DecodePlayerFile(players);
  for (const players::PlayerRecord& r : table.players()) held += r.bank.Value();
  for (const challenge::ChallengeRecord& c : challenge::testing::DecodeRecords(challenges)) {
    if (HoldsStake(c)) held += c.stake.Value();
  }
  return std::llround(held * 100);
}

// Expected files are given byte for byte. A stake goes back to a bank only when it was still
// waiting and is a possible amount; otherwise the banks stay as they were.
std::vector<RepairCase> RepairCases() {
  const std::string two = PlayerBytes({kAnn, kBob});
  // Bob as he should be after a bank of -5, 3 hands played, 7 won and 0 games: the bank rises to
  // 0, the wins fall to the 3 played, and the games rise to 1 because hands were played.
  players::PlayerRecord clamped = Record({2, "Bob Ray", 0, 3, 3, 1});
  // Each of the four values set here is outside its limits, two below zero and two above the
  // ceiling; the bank of 500 and the hand counts stay sound.
  players::PlayerRecord wild = Record(kAnn);
  wild.minutesLeft = -3;
  wild.largestWin = Real48::FromDouble(2e9);
  wild.largestLoss = Real48::FromDouble(-1);
  wild.challengeEarnings = Real48::FromDouble(5e9);
  // Copied from the damaged record, so that the expected bytes also prove that the repair leaves
  // the fields it need not touch alone.
  players::PlayerRecord tamed = wild;
  tamed.minutesLeft = 0;
  tamed.largestWin = players::BankCeiling();
  tamed.largestLoss = Real48();
  tamed.challengeEarnings = players::BankCeiling();
  // Cy's number 4 shows how a new number is chosen: with 1, 1 and 4 in the file Bob becomes 5, one
  // above the highest, though 2 and 3 are free.
  const Person cy{4, "Cy Young", 120};
  // In the plain merge, Ann's 500 gains the second Ann's 20, which is the 520.00 reported, and
  // then the 40 staked against herself, giving 560. Money held is 875 before (banks 820, waiting
  // stakes 55) and after (banks 860, stakes 15). In the ceiling case 999,999,000 and 5,000 make
  // 1,000,004,000, which is 4,000.01 over, and that part is lost; so this case does not claim to
  // keep the money.
  return {
      {"DropsAPartialRecord", two + "xyz", "", two, ""},
      {"DropsAPartialChallengeRecord", two, ChallengeBytes({{1, 2, 5, 9}}) + "ab", two, ChallengeBytes({{1, 2, 5, 9}})},
      // Cy's challenge names #1, which stays Ann's.
      {"RenumbersALaterDuplicateNumber", PlayerBytes({kAnn, {1, "Bob Ray", 300}, cy}), ChallengeBytes({{1, 4, 5, 9}}),
       PlayerBytes({kAnn, {5, "Bob Ray", 300}, cy}), ChallengeBytes({{1, 4, 5, 9}}),
       "numbered Bob Ray 5 (was #1, which the first keeps)"},
      {"ClampsImpossibleValues", PlayerBytes({kAnn, {2, "Bob Ray", -5, 3, 7, 0}}), "",
       PlayerBytes({Record(kAnn), clamped}), ""},
      {"ClampsEveryValueIntoItsLimits", PlayerBytes({wild}), "", PlayerBytes({tamed}), "",
       "brought the values of #1 Ann Lee into their limits"},
      {"MakesANoNumberZero", WithBankNoNumber(two, 0), "", PlayerBytes({{1, "Ann Lee", 0}, kBob}), ""},
      // Ann's waiting 50 to a player who is gone comes back to her.
      {"DropsChallengesOfMissingPlayersGivingBackTheirStakes", two,
       ChallengeBytes({{1, 7, 50, 9}, {1, 2, 5, 9}, {8, 2, 9, 9}}), PlayerBytes({{1, "Ann Lee", 550}, kBob}),
       ChallengeBytes({{1, 2, 5, 9}}), "dropped challenge 1 (#1 to #7): #7 is not in the player file, its stake of "
                                       "50.00 back to #1"},
      // Whether its stake still waits cannot be told: giving it back might pay it twice.
      {"DropsAnUnknownStatusGivingNothingBack", two, ChallengeBytes({{1, 2, 50, 3}, {1, 2, 5, 9}}), two,
       ChallengeBytes({{1, 2, 5, 9}}),
       "dropped challenge 1 (#1 to #2): its status 3 is none the door knows, so whether its stake of 50.00 still "
       "waited cannot be told; nothing goes back"},
      {"DropsASelfChallengeGivingBackAWaitingStake", two,
       ChallengeBytes({{1, 1, 50, 9}, {2, 2, 30, 25}, {1, 2, 5, 9}}), PlayerBytes({{1, "Ann Lee", 550}, kBob}),
       ChallengeBytes({{1, 2, 5, 9}}), "dropped challenge 1 (#1 to #1): a challenge of #1 to himself, its stake of "
                                       "50.00 back to #1",
       true},
      // No sound bank staked it, so nothing is given back for it (19 waits, seen by the
      // challengee).
      {"DropsAWaitingChallengeWhoseStakeIsImpossible", two,
       WithStakeNoNumber(ChallengeBytes({{1, 2, -500, 9}, {2, 1, 5e30, 19}, {1, 2, 50, 9}, {1, 2, 5, 9}}), 2), two,
       ChallengeBytes({{1, 2, 5, 9}}),
       "dropped challenge 1 (#1 to #2), still waiting: it has a stake of -500.00, below zero, so nothing goes back"},
      // Paid out already: only the record of it is mended.
      {"ZeroesAnImpossibleStakeAlreadyPaidOut", two,
       WithStakeNoNumber(ChallengeBytes({{1, 2, -500, 15, 2, 2}, {2, 1, 5e30, 25}, {1, 2, 50, 17, 1, 4}}), 2), two,
       ChallengeBytes({{1, 2, 0, 15, 2, 2}, {2, 1, 0, 25}, {1, 2, 0, 17, 1, 4}}),
       "made the stake of challenge 3 (#1 to #2) zero: it has a stake that is no number (paid out already)"},
      // The second Ann's bank and challenges become the first Ann's; her waiting challenge of
      // the first Ann would be his of himself, so its 40 comes back to him, and a finished
      // one of the two is dropped with nothing to give back.
      {"MergesADuplicateNameIntoTheFirst", PlayerBytes({kAnn, kBob, {3, "Ann Lee", 20}}),
       ChallengeBytes({{3, 2, 5, 9}, {3, 1, 40, 9}, {2, 3, 10, 9}, {1, 3, 7, 25}}),
       PlayerBytes({With(kAnn, 560), kBob}), ChallengeBytes({{1, 2, 5, 9}, {2, 1, 10, 9}}),
       "merged record 3 (#3 Ann Lee) into #1, the first of the name: its bank of 20.00 is added to his, 520.00 now",
       true},
      {"MergingHoldsABankAtTheCeiling", PlayerBytes({With(kAnn, 999'999'000), {5, "Ann Lee", 5'000}}), "",
       PlayerBytes({With(kAnn, 999'999'999.99)}), "",
       "merged record 2 (#5 Ann Lee) into #1, the first of the name: its bank of 5,000.00 is added to his, "
       "999,999,999.99 now; his bank is held at the ceiling, 999,999,999.99, and the 4,000.01 above it is gone"},
      // The second Ann's number is given anew to Bob, and her challenge still comes to the first.
      {"MergesANameAndRenumbersANumberAtOnce", PlayerBytes({kAnn, {1, "Bob Ray", 300}, {5, "Ann Lee", 20}, cy}),
       ChallengeBytes({{5, 4, 10, 9}, {1, 4, 3, 9}}), PlayerBytes({With(kAnn, 520), {5, "Bob Ray", 300}, cy}),
       ChallengeBytes({{1, 4, 10, 9}, {1, 4, 3, 9}}), "", true},
  };
}

void PrintTo(const RepairCase& c, std::ostream* out) { *out << c.name; }

class RepairTest : public ::testing::TestWithParam<RepairCase> {};

// Checks, repairs and checks again on one directory: the damage must be seen first, the repaired
// bytes must match, and the result must pass as sound.
TEST_P(RepairTest, WritesTheSoundFormAndKeepsTheOriginals) {
  const RepairCase& c = GetParam();
  BbsDirectory dir;
  dir.Write("KESTUSER.DAT", c.players);
  dir.Write("KESTCHAL.POK", c.challenges);
  // Without this a case whose files were sound from the start could pass while proving nothing
  // about the check.
  EXPECT_EQ(RunAdminIn(dir, {"check"}).status, kProblemsFound) << "the damage passed as sound";
  // The run has no terminal to ask on, so --yes is needed for the repair to write.
  const AdminResult run = RunAdminIn(dir, {"check", "--repair", "--yes"});
  EXPECT_EQ(run.status, kDone) << run.out << run.err;
  EXPECT_EQ(dir.Read("KESTUSER.DAT"), c.playersAfter);
  EXPECT_EQ(dir.Read("KESTCHAL.POK"), c.challengesAfter);
  // A backup is looked for only when the case expects the file to change, and it must hold the
  // damaged bytes as they were.
  if (c.playersAfter != c.players) {
    EXPECT_EQ(dir.Read(Backup("KESTUSER.DAT")), c.players);
  }
  if (c.challengesAfter != c.challenges) {
    EXPECT_EQ(dir.Read(Backup("KESTCHAL.POK")), c.challenges);
  }
  if (!c.says.empty()) {
    // The added line end means the expected words must finish their line; they need not begin it.
    EXPECT_NE(run.out.find(c.says + "\n"), std::string::npos) << run.out;
  }
  // The line breaks on both sides demand the full "Repaired." line, so the wording for a repair
  // that left something over does not match.
  EXPECT_NE(run.out.find("\nRepaired.\n"), std::string::npos) << run.out;
  if (c.keepsMoney) {
    // Compares the files now on disk with those the case began with, so money moving between a
    // stake and a bank is fine as long as the sum stays.
    EXPECT_EQ(CentsHeld(dir.Read("KESTUSER.DAT"), dir.Read("KESTCHAL.POK")), CentsHeld(c.players, c.challenges));
  }
  // What was repaired is sound.
  const AdminResult after = RunAdminIn(dir, {"check"});
  EXPECT_EQ(after.status, kDone) << after.out;
}

INSTANTIATE_TEST_SUITE_P(Admin, RepairTest, ::testing::ValuesIn(RepairCases()),
                         [](const ::testing::TestParamInfo<RepairCase>& param) { return param.param.name; });

// What a repair does not write it names, with why, and exits 1; the next check finds the same.
struct LeftCase {
  // The case's name, also used as the test's name.
  const char* name;
  std::function<void(const BbsDirectory&)> lay;
  int checkStatus;     // of the check after it
  // Compared in full, from the first line behind the check's closing line to the end of the
  // output.
  std::string report;  // the repair's output after the check's, the directory's path as DIR
};

std::vector<LeftCase> LeftCases() {
  // Two sound players and a three-byte piece of a record: damage that a repair can mend, beside
  // damage elsewhere that it cannot. The lambdas take it by copy because they run after this
  // function has returned.
  const std::string damaged = PlayerBytes({kAnn, kBob}) + "xyz";
  return {
      {"AConfigurationWithLinesMissing",
       [=](const BbsDirectory& dir) {
         dir.Write("KESTUSER.DAT", damaged);
         dir.Write("KESTRINE.DAT", "My BBS\r\n.\r\nCOM 1\r\n");
       },
       1,
       "kept KESTUSER.DAT as DIR/KESTUSER.DAT.2026-12-22-1148.bak\n"
       "left out the piece of a record at the end of the player file\n"
       "Repaired, but for what is left below.\n"
       "not repaired: KESTRINE.DAT: 3 lines where the door reads 5 (run kestrine-setup); a repair writes only the "
       "data files, and kestrine-setup writes this one\n"},
      {"ADropFileWithLinesMissingAndNothingElse",
       [](const BbsDirectory& dir) {
         // The player file is sound here, so the repair has nothing to write and makes no backup
         // line, yet the run still must not exit as done.
         TwoPlayers(dir);
         dir.Write("DORINFO1.DEF", "A\r\nB\r\n");
       },
       1,
       "Nothing in the data files to repair.\n"
       "not repaired: DORINFO1.DEF: DIR/./DORINFO1.DEF has 2 lines where the door reads 12; a repair writes only "
       "the data files, and the BBS writes this one\n"},
      {"AShortDoorSysAndNothingElse",
       [](const BbsDirectory& dir) {
         TwoPlayers(dir);
         // Removed so that DOOR.SYS is reached, which is looked for after DORINFO1.DEF and
         // DOOR32.SYS.
         std::filesystem::remove(dir.path() / "DORINFO1.DEF");
         dir.Write("DOOR.SYS", "COM1:\r\n38400\r\n");
       },
       1,
       "Nothing in the data files to repair.\n"
       "not repaired: DOOR.SYS: DIR/./DOOR.SYS has 2 lines where the door reads 20; a repair writes only "
       "the data files, and the BBS writes this one\n"},
      {"AMissingWelcomeText",
       [=](const BbsDirectory& dir) {
         dir.Write("KESTUSER.DAT", damaged);
         // A missing text makes a plain check exit 2, not 1, which is why this case expects
         // another closing line and another status afterwards.
         std::filesystem::remove(dir.path() / "OPEN.POK");
       },
       2,
       "kept KESTUSER.DAT as DIR/KESTUSER.DAT.2026-12-22-1148.bak\n"
       "left out the piece of a record at the end of the player file\n"
       "Repaired, but for what is left below.\n"
       "not repaired: OPEN.POK: DIR/open.pok: open: No such file or directory; a repair writes only the data files, "
       "and this text is the sysop's own\n"},
  };
}

void PrintTo(const LeftCase& c, std::ostream* out) { *out << c.name; }

class RepairLeavesTest : public ::testing::TestWithParam<LeftCase> {};

TEST_P(RepairLeavesTest, NamesWhatItLeftAndExitsAsTheNextCheck) {
  const LeftCase& c = GetParam();
  BbsDirectory dir;
  c.lay(dir);
  const AdminResult run = RunAdminIn(dir, {"check", "--repair", "--yes"});
  // The repair exits this way in each case, even where the check that follows exits 2 because a
  // file cannot be read.
  EXPECT_EQ(run.status, kProblemsFound) << run.err;
  const std::string out = Replaced(run.out, dir.path().string(), "DIR");
  // The output opens with the check's own report, which ends in one of two lines depending on the
  // status. That line marks where the repair's part begins.
  const std::size_t checked = out.find(c.checkStatus == 2 ? "A file cannot be read.\n" : "Problems found.\n");
  ASSERT_NE(checked, std::string::npos) << out;
  EXPECT_EQ(out.substr(out.find('\n', checked) + 1), c.report);
  const AdminResult after = RunAdminIn(dir, {"check"});
  EXPECT_EQ(after.status, c.checkStatus) << after.out;
  // What could be mended was mended: the second check may still complain of other files, but no
  // longer names the player file.
  EXPECT_EQ(after.out.find("KESTUSER.DAT"), std::string::npos) << after.out;
}

INSTANTIATE_TEST_SUITE_P(Admin, RepairLeavesTest, ::testing::ValuesIn(LeftCases()),
                         [](const ::testing::TestParamInfo<LeftCase>& param) { return param.param.name; });

// No typed answer is passed, so the run has no terminal and cannot ask. It must refuse before it
// writes, leaving the damaged bytes in place and no backup behind.
TEST(Repair, WithoutYesOffATerminalChangesNothing) {
  BbsDirectory dir;
  const std::string damaged = PlayerBytes({kAnn}) + "xyz";
  dir.Write("KESTUSER.DAT", damaged);
  EXPECT_EQ(RunAdminIn(dir, {"check", "--repair"}).status, kNotConfirmed);
  EXPECT_EQ(dir.Read("KESTUSER.DAT"), damaged);
  EXPECT_FALSE(dir.Exists(Backup("KESTUSER.DAT")));
}

}  // namespace
}  // namespace kestrine::admin
