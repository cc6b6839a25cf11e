// check on sound, damaged and odd files: the report as the sysop reads it and the exit
// status; check --repair: the files in their sound form, the originals kept.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "admin/exit_status.h"
#include "door/players/player_record.h"
#include "tests/admin/admin_rig.h"

namespace kestrine::admin {
namespace {

using namespace kestrine::admin::testing;
using kestrine::testing::BbsDirectory;

const Person kAnn{1, "Ann Lee", 500};
const Person kBob{2, "Bob Ray", 300};

// The bank's exponent byte says zero while its other bytes do not.
std::string WithBankNoNumber(std::string bytes, std::size_t record) {
  bytes[record * players::kPlayerRecordSize + players::kBankOffset] = 0;
  bytes[record * players::kPlayerRecordSize + players::kBankOffset + 3] = 0x11;
  return bytes;
}

struct CheckCase {
  const char* name;
  std::function<void(const BbsDirectory&)> lay;  // changes the sample directory
  int status;
  std::string report;  // the output, the directory's path as DIR
};

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

void TwoPlayers(const BbsDirectory& dir) { dir.Write("KESTUSER.DAT", PlayerBytes({kAnn, kBob})); }

std::vector<CheckCase> CheckCases() {
  return {
      {"SoundFiles", TwoPlayers, 0, "The files are sound.\n"},
      {"ATrailingPartialRecord",
       [](const BbsDirectory& dir) { dir.Write("KESTUSER.DAT", PlayerBytes({kAnn, kBob}) + std::string(30, 'x')); }, 1,
       "KESTUSER.DAT: problem: 30 bytes after the last whole record, no player (the file is not whole records)\n"
       "Problems found.\n"},
      {"DuplicateNumbersAndNames",
       [](const BbsDirectory& dir) {
         dir.Write("KESTUSER.DAT", PlayerBytes({kAnn, {1, "Bob Ray", 300}, {3, "Ann Lee", 20}}));
       },
       1,
       "KESTUSER.DAT: problem: records 1, 2 all carry number 1; a repair keeps it for the first and numbers the "
       "others anew\n"
       "KESTUSER.DAT: problem: records 1, 3 all carry the name Ann Lee; a repair keeps the first and gives it the "
       "others' challenges\n"
       "Problems found.\n"},
      {"ImpossibleValues",
       [](const BbsDirectory& dir) {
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
         players::PlayerRecord ann = Record({1, "Ann Lee", 1'000'000'000.00});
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
         dir.Write("KESTCHAL.POK", ChallengeBytes({{1, 2, 50, 9}, {1, 7, 20, 9}, {2, 1, 5, 3}}) + "abc");
       },
       1,
       "KESTCHAL.POK: problem: 3 bytes after the last whole record (the file is not whole records)\n"
       "KESTCHAL.POK: problem: challenge 2 names player #7, who is not in the player file\n"
       "KESTCHAL.POK: problem: challenge 3 has unknown status 3 (kept as it is)\n"
       "Problems found.\n"},
      {"ConfigurationAndDropFileWithMissingLines",
       [](const BbsDirectory& dir) {
         TwoPlayers(dir);
         dir.Write("KESTRINE.DAT", "My BBS\r\n.\r\nCOM 1\r\n");
         dir.Write("DORINFO1.DEF", "A\r\nB\r\n");
       },
       1,
       "KESTRINE.DAT: problem: 3 lines where the door reads 5 (run kestrine-setup)\n"
       "DORINFO1.DEF: problem: DIR/./DORINFO1.DEF has 2 lines where the door reads 12\n"
       "Problems found.\n"},
      {"AFifoInPlaceOfThePlayerFile",
       [](const BbsDirectory& dir) {
         std::filesystem::remove(dir.path() / "KESTUSER.DAT");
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
       "DORINFO1.DEF: note: not read (DIR/./dorinfo1.def: open: No such file or directory); the BBS writes it for each "
       "call\n"
       "The files are sound.\n"},
  };
}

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
  const std::string players = playerFile();
  const AdminResult run = RunAdminIn(dir, {"check"});
  EXPECT_EQ(run.status, c.status) << run.err;
  EXPECT_EQ(Replaced(run.out, dir.path().string(), "DIR"), c.report);
  // A check changes nothing.
  EXPECT_EQ(playerFile(), players);
}

INSTANTIATE_TEST_SUITE_P(Admin, CheckTest, ::testing::ValuesIn(CheckCases()),
                         [](const ::testing::TestParamInfo<CheckCase>& param) { return param.param.name; });

struct RepairCase {
  const char* name;
  std::string players;
  std::string challenges;
  std::string playersAfter;
  std::string challengesAfter;
};

std::vector<RepairCase> RepairCases() {
  const std::string two = PlayerBytes({kAnn, kBob});
  players::PlayerRecord clamped = Record({2, "Bob Ray", 0, 3, 3, 1});
  return {
      {"DropsAPartialRecord", two + "xyz", "", two, ""},
      {"RenumbersALaterDuplicateNumber", PlayerBytes({kAnn, {1, "Bob Ray", 300}}), ChallengeBytes({{1, 1, 5, 9}}),
       PlayerBytes({kAnn, {2, "Bob Ray", 300}}), ChallengeBytes({{1, 1, 5, 9}})},
      // The second Ann's challenge becomes the first Ann's.
      {"MergesADuplicateNameIntoTheFirst", PlayerBytes({kAnn, kBob, {3, "Ann Lee", 20}}),
       ChallengeBytes({{3, 2, 5, 9}}), two, ChallengeBytes({{1, 2, 5, 9}})},
      {"ClampsImpossibleValues", PlayerBytes({kAnn, {2, "Bob Ray", -5, 3, 7, 0}}), "",
       PlayerBytes({Record(kAnn), clamped}), ""},
      {"MakesANoNumberZero", WithBankNoNumber(two, 0), "", PlayerBytes({{1, "Ann Lee", 0}, kBob}), ""},
      // Ann's waiting 50 to a player who is gone comes back to her.
      {"DropsChallengesOfMissingPlayersGivingBackTheirStakes", two,
       ChallengeBytes({{1, 7, 50, 9}, {1, 2, 5, 9}, {8, 2, 9, 9}}), PlayerBytes({{1, "Ann Lee", 550}, kBob}),
       ChallengeBytes({{1, 2, 5, 9}})},
  };
}

void PrintTo(const RepairCase& c, std::ostream* out) { *out << c.name; }

class RepairTest : public ::testing::TestWithParam<RepairCase> {};

TEST_P(RepairTest, WritesTheSoundFormAndKeepsTheOriginals) {
  const RepairCase& c = GetParam();
  BbsDirectory dir;
  dir.Write("KESTUSER.DAT", c.players);
  dir.Write("KESTCHAL.POK", c.challenges);
  const AdminResult run = RunAdminIn(dir, {"check", "--repair", "--yes"});
  EXPECT_EQ(run.status, kDone) << run.out << run.err;
  EXPECT_EQ(dir.Read("KESTUSER.DAT"), c.playersAfter);
  EXPECT_EQ(dir.Read("KESTCHAL.POK"), c.challengesAfter);
  if (c.playersAfter != c.players) {
    EXPECT_EQ(dir.Read(Backup("KESTUSER.DAT")), c.players);
  }
  if (c.challengesAfter != c.challenges) {
    EXPECT_EQ(dir.Read(Backup("KESTCHAL.POK")), c.challenges);
  }
  // What was repaired is sound.
  EXPECT_EQ(RunAdminIn(dir, {"check"}).status, kDone);
}

INSTANTIATE_TEST_SUITE_P(Admin, RepairTest, ::testing::ValuesIn(RepairCases()),
                         [](const ::testing::TestParamInfo<RepairCase>& param) { return param.param.name; });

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
