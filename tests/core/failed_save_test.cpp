// A save that fails at the end of a call is told to the caller and the sysop, never thanked
// for; the old file stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "door/players/player_record.h"
#include "tests/challenge/challenge_files.h"
#include "tests/players/player_fixtures.h"
#include "tests/support/call_rig.h"

namespace kestrine::testing {
namespace {

namespace fs = std::filesystem;

const std::string kSorry = " Sorry, your record could not be saved. Please tell the SysOp.";

bool Logged(const std::vector<std::string>& events, const std::string& event) {
  return std::find(events.begin(), events.end(), event) != events.end();
}

// The player file lives in store/ and is linked into the node's directory, as several nodes
// share one; once the caller is in the main menu the store goes away, so nothing can be
// written there. What was there is kept in gone/. (A challenge file that cannot be written
// needs a full file system: the real door's test does that.)
TEST(FailedSave, TheCallerAndTheSysopAreToldAndTheOldFileStands) {
  CallRig rig;
  fs::create_directory(rig.dir / "store");
  fs::rename(rig.dir / "KESTUSER.DAT", rig.dir / "store" / "KESTUSER.DAT");
  fs::create_symlink(fs::path("store") / "KESTUSER.DAT", rig.dir / "KESTUSER.DAT");
  std::string before;
  rig.SignOnNewCaller();
  rig.line.AddStep(0, [&rig, &before] {
    // The new caller's record went to the disk at sign-on.
    before = rig.File("KESTUSER.DAT");
    fs::rename(rig.dir / "store", rig.dir / "gone");
    rig.line.SendNow("QY\r");
  });
  EXPECT_EQ(rig.Run(), 0);

  CallerScreen& caller = rig.CallerView();
  EXPECT_EQ(caller.Text(10, 20, static_cast<int>(kSorry.size())), kSorry);
  EXPECT_EQ(Attributes(caller.model(), 11, 20, 1), "0c") << "in red (the bold of the lines above carries)";
  EXPECT_EQ(rig.Sent().find("Thank-You"), std::string::npos);
  EXPECT_EQ(rig.local.RowText(20).substr(9, kSorry.size()), kSorry) << "the sysop sees the same";
  const std::string error = (rig.dir.path() / "KESTUSER.DAT").string() + ": open: No such file or directory";
  EXPECT_EQ(rig.local.RowText(22).substr(9, 70), error.substr(0, 70)) << "and why, as much of it as the line holds";
  EXPECT_EQ(caller.Text(1, 22, 80), std::string(80, ' ')) << "the caller is spared the path";
  EXPECT_TRUE(Logged(rig.LogEvents(), "John Smith: could not save " + error));
  EXPECT_EQ(before.size(), 78u) << "the new caller was saved at sign-on";
  EXPECT_EQ(rig.dir.Read("gone/KESTUSER.DAT"), before) << "the old file stands";
  EXPECT_EQ(rig.dir.Names("gone"), (std::vector<std::string>{"KESTUSER.DAT", "kestcall.lck", "kestuser.lck"}))
      << "and no piece of a new one lies beside it";
}

TEST(LockFile, ALockFileThatCannotBeMadeIsNoGameOnAnotherLine) {
  CallRig rig;
  fs::create_directory(rig.dir / "kestuser.lck");
  rig.SignOnNewCaller();
  EXPECT_EQ(rig.Run(), 0);
  EXPECT_EQ(rig.Sent().find("another line"), std::string::npos);
  EXPECT_NE(rig.local.Dump().find("Missing KESTUSER.DAT File"), std::string::npos);
  ASSERT_EQ(rig.LogEvents().size(), 2u);
  EXPECT_EQ(rig.LogEvents()[1], "John Smith: fatal error: Missing KESTUSER.DAT File (" +
                                    (rig.dir.path() / "kestuser.lck").string() + ": open: Is a directory)");
  EXPECT_EQ(rig.File("KESTUSER.DAT"), "");
}

// A data file that is not whole records loses the piece at its end when the end of the call
// writes it again: the piece is kept first, and the log says where.
struct DamagedFileCase {
  const char* name;
  const char* file;
  const char* backup;
  const char* logged;
};

void PrintTo(const DamagedFileCase& c, std::ostream* os) { *os << c.name; }

class DamagedFileTest : public ::testing::TestWithParam<DamagedFileCase> {};

TEST_P(DamagedFileTest, IsKeptBeforeTheEndOfTheCallAndTheBackupIsLogged) {
  BbsFiles files;
  files.players = players::testing::FileBytes({players::testing::Player("Ann Other", 900, 1)});
  files.challenges = challenge::testing::RecordBytes(1, 5, 100, 9);
  CallRig rig(files);
  const std::string damaged = rig.File(GetParam().file) + "tail";
  rig.dir.Write(GetParam().file, damaged);
  rig.SignOnNewCaller();
  rig.Caller("QY\r");
  EXPECT_EQ(rig.Run(), 0);
  EXPECT_TRUE(Logged(rig.LogEvents(), std::string("John Smith: ") + GetParam().logged + " kept as " +
                                          (rig.dir.path() / GetParam().backup).string()));
  EXPECT_EQ(rig.File(GetParam().backup), damaged);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFileTest,
    ::testing::Values(
        DamagedFileCase{"PlayerFile", "KESTUSER.DAT", "KESTUSER.BAK", "damaged player file (not whole records)"},
        DamagedFileCase{"ChallengeFile", "KESTCHAL.POK", "KESTCHAL.BAK", "damaged challenge file (not whole records)"}),
    [](const ::testing::TestParamInfo<DamagedFileCase>& param) { return std::string(param.param.name); });

TEST(KilledSave, ItsTemporaryFilesAreRemovedByTheNextCall) {
  pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  const std::string gone = std::to_string(child);
  CallRig rig;
  const std::vector<std::string> leftovers = {".KESTUSER.DAT.tmp" + gone + "-0", ".KESTCHAL.POK.tmp" + gone + "-3",
                                              ".KESTUSER.BAK.tmp" + gone + "-1", ".KESTCHAL.BAK.tmp" + gone + "-2"};
  for (const std::string& name : leftovers) rig.dir.Write(name, std::string(1000, 'x'));
  const std::string stranger = ".KESTUSER.DAT.tmp" + std::to_string(::getpid()) + "-0";
  rig.dir.Write(stranger, "still being written");
  rig.SignOnNewCaller();
  rig.Caller("QY\r");
  EXPECT_EQ(rig.Run(), 0);

  for (const std::string& name : leftovers) {
    EXPECT_FALSE(fs::exists(rig.dir / name)) << name;
    EXPECT_TRUE(Logged(rig.LogEvents(), "John Smith: removed " + (rig.dir.path() / name).string() +
                                             ", left by a save that was killed"))
        << name;
  }
  EXPECT_EQ(rig.dir.Read(stranger), "still being written");
}

}  // namespace
}  // namespace kestrine::testing
