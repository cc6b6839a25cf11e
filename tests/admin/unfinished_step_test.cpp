// A call killed in the middle of a challenge step leaves its journal; the next call makes its
// writes again. A change made before that would be undone by it, so kestrine-admin finishes
// the step first. And files that are no regular files are refused, never waited on.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "admin/exit_status.h"
#include "common/file_journal.h"
#include "common/file_replace.h"
#include "door/challenge/step_journal.h"
#include "tests/admin/admin_rig.h"

namespace kestrine::admin {
namespace {

using namespace kestrine::admin::testing;
using kestrine::testing::BbsDirectory;
namespace fs = std::filesystem;

class UnfinishedStepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("KESTUSER.DAT", PlayerBytes({{1, "Ann Lee", 500}, {2, "Bob Ray", 300}}));
    dir.Write("KESTCHAL.POK", "");
    // The killed call had taken Ann's stake of 50 and was appending its challenge.
    std::vector<StepWrite> writes = {
        {RealPath(dir.path() / "KESTCHAL.POK"), 0, ChallengeBytes({{1, 2, 50, 9}})},
        {RealPath(dir.path() / "KESTUSER.DAT"), std::nullopt, PlayerBytes({{1, "Ann Lee", 450}, {2, "Bob Ray", 300}})},
    };
    Result<JournalPlace> place = challenge::StepJournalPlace(files, dir.path());
    ASSERT_TRUE(place.ok()) << place.status().Text();
    ASSERT_TRUE(FileStep::Begin(files, *place, std::move(writes)).ok());
  }
  bool JournalThere() const { return fs::exists(challenge::StepJournalPath(files, dir.path())); }
  FileSystem& files = kestrine::testing::RealFiles();
  BbsDirectory dir;
};

TEST_F(UnfinishedStepTest, AChangeFinishesTheStepFirst) {
  const AdminResult run = RunAdminIn(dir, {"set", "Bob Ray", "bank=1"});
  EXPECT_EQ(run.status, kDone) << run.err;
  EXPECT_NE(run.out.find("finished the challenge step of a call that was killed"), std::string::npos) << run.out;
  EXPECT_FALSE(JournalThere());
  EXPECT_EQ(dir.Read("KESTUSER.DAT"), PlayerBytes({{1, "Ann Lee", 450}, {2, "Bob Ray", 1}}));
  EXPECT_EQ(dir.Read("KESTCHAL.POK"), ChallengeBytes({{1, 2, 50, 9}}));
  // The backup is the file as the finished step left it, which the change replaced.
  EXPECT_EQ(dir.Read(Backup("KESTUSER.DAT")), PlayerBytes({{1, "Ann Lee", 450}, {2, "Bob Ray", 300}}));
}

TEST_F(UnfinishedStepTest, AReadingLeavesItToTheNextCallAndTheCheckSaysSo) {
  EXPECT_EQ(RunAdminIn(dir, {"list", "--csv"}).status, kDone);
  EXPECT_TRUE(JournalThere());
  const AdminResult check = RunAdminIn(dir, {"check"});
  EXPECT_EQ(check.status, kProblemsFound);
  EXPECT_NE(check.out.find("KESTSTEP.JNL: problem: a call was killed, or could not save, in the middle of a challenge step"),
            std::string::npos)
      << check.out;
  EXPECT_TRUE(JournalThere());
  EXPECT_EQ(dir.Read("KESTUSER.DAT"), PlayerBytes({{1, "Ann Lee", 500}, {2, "Bob Ray", 300}}));
}

TEST_F(UnfinishedStepTest, ARepairFinishesTheStepAndTheNextCheckIsSound) {
  const AdminResult run = RunAdminIn(dir, {"check", "--repair", "--yes"});
  EXPECT_EQ(run.status, kDone) << run.out << run.err;
  EXPECT_NE(run.out.find("finished the challenge step of a call that was killed"), std::string::npos) << run.out;
  EXPECT_FALSE(JournalThere());
  EXPECT_EQ(dir.Read("KESTUSER.DAT"), PlayerBytes({{1, "Ann Lee", 450}, {2, "Bob Ray", 300}}));
  EXPECT_EQ(dir.Read("KESTCHAL.POK"), ChallengeBytes({{1, 2, 50, 9}}));
  EXPECT_EQ(RunAdminIn(dir, {"check"}).status, kDone);
}

// A FIFO in a data file's place would block a program that opened it for reading.
TEST(OddFiles, AFifoInPlaceOfADataFileIsRefusedAndLeftAlone) {
  struct Case {
    const char* file;
    std::vector<std::string> args;
  };
  for (const Case& c : {Case{"KESTUSER.DAT", {"set", "#1", "bank=1"}}, Case{"KESTUSER.DAT", {"list"}},
                        Case{"KESTCHAL.POK", {"delete", "#1", "--yes"}}, Case{"KESTCHAL.POK", {"challenges"}}}) {
    SCOPED_TRACE(std::string(c.file) + " " + c.args.front());
    BbsDirectory dir;
    dir.Write("KESTUSER.DAT", PlayerBytes({{1, "Ann Lee", 500}}));
    fs::remove(dir.path() / c.file);
    ASSERT_EQ(::mkfifo((dir.path() / c.file).c_str(), 0600), 0);
    const std::vector<std::string> names = dir.Names();
    const AdminResult run = RunAdminIn(dir, c.args);
    EXPECT_EQ(run.status, kCannotRead);
    EXPECT_NE(run.err.find("not a regular file"), std::string::npos) << run.err;
    EXPECT_TRUE(fs::is_fifo(dir.path() / c.file));
    std::vector<std::string> expected = names;
    AddLockFiles(expected, c.args.front() == "set" || c.args.front() == "delete");
    EXPECT_EQ(dir.Names(), expected);
  }
}

}  // namespace
}  // namespace kestrine::admin
