// The subcommands that change the files, on fixture files: the files byte for byte afterwards,
// the backups they leave and their exit statuses.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "admin/exit_status.h"
#include "tests/admin/admin_rig.h"

namespace kestrine::admin {
namespace {

using namespace kestrine::admin::testing;
using kestrine::testing::BbsDirectory;
namespace fs = std::filesystem;

const Person kAnn{1, "Ann Lee", 500};
const Person kBob{2, "Bob Ray", 300};
const Person kCy{4, "Cy Young", 120};  // number 3 was deleted long ago

// Challenge statuses: 9 waits for the challengee, 15 is a tie the challengee has seen, 22 is
// finished (seen by both).
constexpr uint8_t kWaiting = 9;
constexpr uint8_t kTieSeen = 15;
constexpr uint8_t kFinished = 22;

struct ChangeCase {
  const char* name;
  std::string players;     // the player file before
  std::string challenges;  // the challenge file before
  std::vector<std::string> args;
  int status;
  std::string playersAfter;
  std::string challengesAfter;
  std::vector<std::string> backups;  // the names of the backups made, beside the files
};

std::vector<ChangeCase> Cases() {
  const std::string three = PlayerBytes({kAnn, kBob, kCy});
  const std::string none = "";
  const std::string waitingOnBob = ChallengeBytes({{1, 2, 50, kWaiting}});
  const std::string mixed = ChallengeBytes({{1, 2, 50, kWaiting}, {2, 4, 30, kTieSeen, 2, 2}, {4, 1, 10, kWaiting}});
  players::PlayerRecord annSet = Record(kAnn);
  annSet.bank = Real48::FromDouble(250.5);
  annSet.handsWon = 6;
  annSet.lastDate.Assign("1222");
  players::PlayerRecord bobTen = Record(kBob);
  bobTen.minutesLeft = 10;
  std::vector<ChangeCase> cases = {
      {"SetChangesOnlyTheNamedFields", three, none, {"set", "Ann Lee", "bank=250.5", "won=6", "date=12-22"},
       kDone, PlayerBytes({annSet, Record(kBob), Record(kCy)}), none, {Backup("KESTUSER.DAT")}},
      {"SetFindsAPlayerByNumber", three, none, {"set", "#2", "minutes=10"}, kDone,
       PlayerBytes({Record(kAnn), bobTen, Record(kCy)}), none, {Backup("KESTUSER.DAT")}},
      {"SetFindsANameInAnyLetterCase", three, none, {"set", "bob RAY", "minutes=10"}, kDone,
       PlayerBytes({Record(kAnn), bobTen, Record(kCy)}), none, {Backup("KESTUSER.DAT")}},
      {"SetWritesNothingWhenOneValueIsWrong", three, none, {"set", "Ann Lee", "bank=250", "games=-1"}, kUsage,
       three, none, {}},
      {"SetRefusesABankAboveTheLimit", three, none, {"set", "Ann Lee", "bank=1e12"}, kUsage, three, none, {}},
      // The ceiling itself is stored as the nearest Real48, a hair above it, and is in limits.
      {"SetTakesTheCeiling", three, none, {"set", "Ann Lee", "bank=999999999.99"}, kDone,
       PlayerBytes({With(kAnn, 999999999.99), kBob, kCy}), none, {Backup("KESTUSER.DAT")}},
      {"SetRefusesACentAboveTheCeiling", three, none, {"set", "Ann Lee", "bank=1000000000.00"}, kUsage, three, none,
       {}},
      {"SetRefusesEarningsACentBeyondTheCeiling", three, none, {"set", "Ann Lee", "earnings=-1000000000"}, kUsage,
       three, none, {}},
      {"SetRefusesMoreHandsWonThanPlayed", three, none, {"set", "Ann Lee", "won=11"}, kUsage, three, none, {}},
      {"SetRefusesADateNotInTheDoorsForm", three, none, {"set", "Ann Lee", "date=13-01"}, kUsage, three, none, {}},
      {"SetRefusesAnUnknownField", three, none, {"set", "Ann Lee", "colour=red"}, kUsage, three, none, {}},
      {"SetOfAPlayerNotThereIsNotFound", three, none, {"set", "Dee Dee", "bank=5"}, kNotFound, three, none, {}},
      {"SetOfANumberNotThereIsNotFound", three, none, {"set", "#3", "bank=5"}, kNotFound, three, none, {}},
      // Bob is challenged by Ann (her 50 waits in the record) and by Cy (a tie, paid out).
      {"DeleteGivesAWaitingStakeBackToItsChallenger", three, mixed, {"delete", "Bob Ray", "--yes"}, kDone,
       PlayerBytes({With(kAnn, 550), kCy}), ChallengeBytes({{4, 1, 10, kWaiting}}),
       {Backup("KESTCHAL.POK"), Backup("KESTUSER.DAT")}},
      // Ann's own waiting stake goes with her; Cy's 10 waiting on her comes back to him.
      {"DeleteOfAChallengerTakesHisOwnStake", three, mixed, {"delete", "#1", "--yes"}, kDone,
       PlayerBytes({kBob, With(kCy, 130)}), ChallengeBytes({{2, 4, 30, kTieSeen, 2, 2}}),
       {Backup("KESTCHAL.POK"), Backup("KESTUSER.DAT")}},
      {"DeleteWithoutAChallengeChangesThePlayerFileOnly", three, waitingOnBob, {"delete", "Cy Young", "--yes"}, kDone,
       PlayerBytes({kAnn, kBob}), waitingOnBob, {Backup("KESTUSER.DAT")}},
      {"DeleteWithoutATerminalOrYesIsRefused", three, mixed, {"delete", "Bob Ray"}, kNotConfirmed, three, mixed, {}},
      {"PurgeDropsOnlyTheFinished", three,
       ChallengeBytes({{1, 2, 50, kWaiting}, {2, 4, 30, kFinished}, {4, 1, 10, kTieSeen}, {4, 2, 5, 45}}),
       {"challenges", "--purge"}, kDone, three, ChallengeBytes({{1, 2, 50, kWaiting}, {4, 1, 10, kTieSeen}}),
       {Backup("KESTCHAL.POK")}},
      {"PurgeWithNothingFinishedWritesNothing", three, mixed, {"challenges", "--purge"}, kDone, three, mixed, {}},
      {"ResetEmptiesBothFiles", three, mixed, {"reset", "--yes"}, kDone, none, none,
       {Backup("KESTCHAL.POK"), Backup("KESTUSER.DAT")}},
      {"ResetWithoutYesIsRefused", three, mixed, {"reset"}, kNotConfirmed, three, mixed, {}},
  };
  // Every player stays, with the sample's starting money (500) and nothing else.
  std::vector<players::PlayerRecord> season;
  for (const Person& p : {kAnn, kBob, kCy}) {
    players::PlayerRecord fresh;
    fresh.number = p.number;
    fresh.name = Record(p).name;
    fresh.bank = Real48::FromDouble(500);
    season.push_back(fresh);
  }
  cases.push_back({"ResetKeepingNamesStartsEveryoneAfresh", three, mixed, {"reset", "--keep-names", "--yes"}, kDone,
                   PlayerBytes(season), none, {Backup("KESTCHAL.POK"), Backup("KESTUSER.DAT")}});
  return cases;
}

void PrintTo(const ChangeCase& c, std::ostream* out) { *out << c.name; }

class ChangeTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(ChangeTest, LeavesTheFilesAndBackupsExpected) {
  const ChangeCase& c = GetParam();
  BbsDirectory dir;
  dir.Write("KESTUSER.DAT", c.players);
  dir.Write("KESTCHAL.POK", c.challenges);
  const std::vector<std::string> namesBefore = dir.Names();
  const AdminResult run = RunAdminIn(dir, c.args);
  EXPECT_EQ(run.status, c.status) << run.out << run.err;
  EXPECT_EQ(dir.Read("KESTUSER.DAT"), c.playersAfter);
  EXPECT_EQ(dir.Read("KESTCHAL.POK"), c.challengesAfter);
  std::vector<std::string> expectedNames = namesBefore;
  for (const std::string& backup : c.backups) {
    expectedNames.push_back(backup);
    // The backup is the file as it was, and the output names it.
    EXPECT_EQ(dir.Read(backup), backup.starts_with("KESTUSER") ? c.players : c.challenges) << backup;
    EXPECT_NE(run.out.find(backup), std::string::npos) << run.out;
  }
  AddLockFiles(expectedNames);
  EXPECT_EQ(dir.Names(), expectedNames);
}

INSTANTIATE_TEST_SUITE_P(Admin, ChangeTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<ChangeCase>& param) { return param.param.name; });

TEST(Backups, AnOlderBackupOfTheSameMinuteIsNeverOverwritten) {
  BbsDirectory dir;
  const std::string before = PlayerBytes({kAnn, kBob});
  dir.Write("KESTUSER.DAT", before);
  dir.Write(Backup("KESTUSER.DAT"), "an older backup");
  ASSERT_EQ(RunAdminIn(dir, {"set", "Ann Lee", "bank=1"}).status, kDone);
  const AdminResult second = RunAdminIn(dir, {"set", "Ann Lee", "bank=2"});
  ASSERT_EQ(second.status, kDone);
  const std::string stamp = std::string("KESTUSER.DAT.") + kBackupStamp;
  EXPECT_EQ(dir.Read(stamp + ".bak"), "an older backup");
  EXPECT_EQ(dir.Read(stamp + "-2.bak"), before);
  EXPECT_EQ(dir.Read(stamp + "-3.bak"), PlayerBytes({With(kAnn, 1), kBob}));
  EXPECT_NE(second.out.find(stamp + "-3.bak"), std::string::npos) << second.out;
}

// The most the door shows, set as the manual gives it, is a sound value that shows as typed.
TEST(Ceiling, TheLargestValuesRoundTripAndAreSound) {
  BbsDirectory dir;
  dir.Write("KESTUSER.DAT", PlayerBytes({kAnn, kBob}));
  ASSERT_EQ(RunAdminIn(dir, {"set", "Ann Lee", "bank=999999999.99", "largest-win=999999999.99",
                             "largest-loss=999999999.99", "earnings=-999999999.99"})
                .status,
            kDone);
  const AdminResult check = RunAdminIn(dir, {"check"});
  EXPECT_EQ(check.status, kDone);
  EXPECT_EQ(check.out, "The files are sound.\n");
  const std::string show = RunAdminIn(dir, {"show", "Ann Lee"}).out;
  for (const char* line : {"  bank                999,999,999.99\n", "  largest win         999,999,999.99\n",
                           "  largest loss        999,999,999.99\n", "  challenge earnings  -999999999.99\n"}) {
    EXPECT_NE(show.find(line), std::string::npos) << line << show;
  }
  EXPECT_NE(RunAdminIn(dir, {"list"}).out.find(" 999,999,999.99 "), std::string::npos);
  EXPECT_NE(RunAdminIn(dir, {"list", "--csv"}).out.find(",\"999999999.99\","), std::string::npos);
}

// The starting money comes from the configuration; without it nobody's bank is guessed.
TEST(Reset, KeepingNamesWithoutAConfigurationChangesNothing) {
  BbsDirectory dir;
  const std::string players = PlayerBytes({kAnn, kBob});
  dir.Write("KESTUSER.DAT", players);
  fs::remove(dir.path() / "KESTRINE.DAT");
  const AdminResult run = RunAdminIn(dir, {"reset", "--keep-names", "--yes"});
  EXPECT_EQ(run.status, kCannotRead);
  EXPECT_NE(run.err.find("cannot read the starting money"), std::string::npos) << run.err;
  EXPECT_EQ(dir.Read("KESTUSER.DAT"), players);
  EXPECT_FALSE(dir.Exists(Backup("KESTUSER.DAT")));
}

// A hand or a contest a killed call left in progress belongs to the old season: the next
// call must not settle it into the new one.
TEST(Reset, ForgetsThePlaysInProgressOfTheOldSeason) {
  BbsDirectory dir;
  dir.Write("KESTUSER.DAT", PlayerBytes({kAnn, kBob}));
  const std::string plays(64, '\x01');
  dir.Write("KESTPLAY.DAT", plays);
  const AdminResult run = RunAdminIn(dir, {"reset", "--keep-names", "--yes"});
  EXPECT_EQ(run.status, kDone) << run.err;
  EXPECT_EQ(dir.Read("KESTPLAY.DAT"), "");
  EXPECT_EQ(dir.Read(Backup("KESTPLAY.DAT")), plays);
}

// The door finds its files in any letter case; so does the program, and a backup takes the
// file's own spelling.
TEST(Backups, AFileInOtherLetterCaseIsFoundAndItsBackupNamedAfterIt) {
  BbsDirectory dir;
  fs::remove(dir.path() / "KESTUSER.DAT");
  const std::string before = PlayerBytes({kAnn});
  dir.Write("KestUser.Dat", before);
  ASSERT_EQ(RunAdminIn(dir, {"set", "Ann Lee", "bank=1"}).status, kDone);
  EXPECT_EQ(dir.Read("KestUser.Dat"), PlayerBytes({With(kAnn, 1)}));
  EXPECT_EQ(dir.Read(Backup("KestUser.Dat")), before);
  EXPECT_FALSE(dir.Exists("KESTUSER.DAT"));
}

// Nodes that share one player file link it into their own directories: the change and its
// backup go to the shared file's real directory, and the link stays a link.
TEST(Backups, ASharedFileIsChangedThroughItsLinkAndBackedUpBesideIt) {
  BbsDirectory node;
  kestrine::testing::TempDir shared;
  const std::string before = PlayerBytes({kAnn, kBob});
  shared.Write("KESTUSER.DAT", before);
  fs::remove(node.path() / "KESTUSER.DAT");
  fs::create_symlink(shared / "KESTUSER.DAT", node.path() / "kestuser.dat");
  ASSERT_EQ(RunAdminIn(node, {"set", "Bob Ray", "bank=1"}).status, kDone);
  EXPECT_TRUE(fs::is_symlink(node.path() / "kestuser.dat"));
  EXPECT_EQ(shared.Read("KESTUSER.DAT"), PlayerBytes({kAnn, With(kBob, 1)}));
  EXPECT_EQ(shared.Read(Backup("KESTUSER.DAT")), before);
  EXPECT_FALSE(node.Exists(Backup("KESTUSER.DAT")));
}

}  // namespace
}  // namespace kestrine::admin
