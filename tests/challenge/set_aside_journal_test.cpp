// An unsound step journal is set aside, never over one set aside before, so that the sysop
// can read every one of them; one that cannot be set aside stays, and says why.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "door/challenge/step_journal.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/real_files.h"
#include "tests/support/temp_dir.h"

namespace kestrine::challenge {
namespace {

namespace fs = std::filesystem;

// Leaves junk under the step journal's name in a temporary directory, has it finished, and checks
// the outcome, the report text and the files left behind. Finish takes the file system to work
// through, so a test can pass one that fails, while SetAside lists the kept journals through the
// real files. The time is fixed because it becomes part of the kept names: 11:48:05 gives
// 2026-12-22-1148, without the seconds.
const DateTime kNow{2026, 12, 22, 11, 48, 5, 0};

class SetAsideJournalTest : public ::testing::Test {
 protected:
  SetAsideJournalTest() {
    // The last test expects to find just these two files in the directory, so a file added here
    // must be added there too.
    dir.Write("KESTUSER.DAT", "");
    dir.Write("KESTCHAL.POK", "");
  }
  Result<StepJournalOutcome> Finish(FileSystem& through) { return FinishStepJournal(through, dir.path(), kNow); }
  std::vector<std::string> SetAside() {
    Result<std::vector<fs::path>> kept = SetAsideJournals(files, dir.path());
    EXPECT_TRUE(kept.ok()) << kept.status().Text();
    std::vector<std::string> names;
    for (const fs::path& path : kept.value()) names.push_back(path.filename().string());
    return names;
  }

  FileSystem& files = kestrine::testing::RealFiles();
  kestrine::testing::TempDir dir;
};

TEST_F(SetAsideJournalTest, EachIsKeptBesideTheOnesBefore) {
  const std::vector<std::string> journals = {"first junk", "second junk", "third junk"};
  const std::vector<std::string> names = {"KESTSTEP.BAD", "KESTSTEP.2026-12-22-1148.BAD",
                                          "KESTSTEP.2026-12-22-1148-2.BAD"};
  // The clock stands still between rounds, so each name tried is taken in turn: the first journal
  // gets the plain name, the second the minute, the third the minute with -2.
  for (std::size_t i = 0; i < journals.size(); ++i) {
    dir.Write(kStepJournalName, journals[i]);
    Result<StepJournalOutcome> done = Finish(files);
    ASSERT_TRUE(done.ok()) << done.status().Text();
    EXPECT_EQ(done->outcome, JournalOutcome::Unsound);
    EXPECT_EQ(done->setAsideAs, dir / names[i]);
    EXPECT_EQ(StepJournalOutcomeText(*done), "set aside the challenge step's journal " +
                                                 (dir / kStepJournalName).string() + " as " + names[i] +
                                                 ", none of its writes made: " +
                                                 (dir / kStepJournalName).string() + ": read: Bad message");
  }
  // Read back only after the last round, so that a later journal written over an earlier one would
  // show.
  for (std::size_t i = 0; i < journals.size(); ++i) EXPECT_EQ(dir.Read(names[i]), journals[i]);
  EXPECT_FALSE(fs::exists(dir / kStepJournalName));
  // In name order the -2 file comes first, because '-' sorts before '.', and digits sort before
  // the B of BAD.
  EXPECT_EQ(SetAside(), (std::vector<std::string>{"KESTSTEP.2026-12-22-1148-2.BAD", "KESTSTEP.2026-12-22-1148.BAD",
                                                  "KESTSTEP.BAD"}));
}

// Names are matched without regard to case: the sysop's keststep.bad is there already.
TEST_F(SetAsideJournalTest, ASetAsideJournalInAnyCaseIsThereAlready) {
  dir.Write("keststep.bad", "the sysop's");
  dir.Write(kStepJournalName, "junk");
  Result<StepJournalOutcome> done = Finish(files);
  ASSERT_TRUE(done.ok()) << done.status().Text();
  // Where file names are case-sensitive the exact name KESTSTEP.BAD is still free here, yet the
  // dated name must be chosen.
  EXPECT_EQ(done->setAsideAs, dir / "KESTSTEP.2026-12-22-1148.BAD");
  EXPECT_EQ(dir.Read("keststep.bad"), "the sysop's");
}

// A directory the program may not rename in: the journal stays, and the failure says where
// it was to go.
TEST_F(SetAsideJournalTest, OneThatCannotBeSetAsideStays) {
  dir.Write(kStepJournalName, "junk");
  kestrine::testing::FaultyFileSystem faulty;
  // Reading still works, so the journal is found unsound first and the error comes from setting it
  // aside.
  faulty.FailPath(dir / kStepJournalName, EACCES, kestrine::testing::FaultyFileSystem::Touch::Writes);
  Result<StepJournalOutcome> done = Finish(faulty);
  ASSERT_FALSE(done.ok());
  EXPECT_EQ(done.status().Text(),
            (dir / kStepJournalName).string() + ": set aside as KESTSTEP.BAD: Permission denied");
  EXPECT_EQ(dir.Read(kStepJournalName), "junk");
  EXPECT_EQ(SetAside(), std::vector<std::string>{});
}

TEST_F(SetAsideJournalTest, NoJournalIsNothingToTell) {
  Result<StepJournalOutcome> done = Finish(files);
  ASSERT_TRUE(done.ok()) << done.status().Text();
  // A missing journal is a success with an empty report, not an error.
  EXPECT_EQ(done->outcome, JournalOutcome::None);
  EXPECT_EQ(StepJournalOutcomeText(*done), "");
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"KESTCHAL.POK", "KESTUSER.DAT"}));
}

}  // namespace
}  // namespace kestrine::challenge
