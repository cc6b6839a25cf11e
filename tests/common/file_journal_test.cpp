#include "common/file_journal.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/faulty_file_system.h"
#include "tests/support/journal_bytes.h"
#include "tests/support/real_files.h"
#include "tests/support/temp_dir.h"

namespace kestrine {
namespace {

namespace fs = std::filesystem;
using testing::FaultyFileSystem;
using testing::SimulatedKill;

const std::string kOldPlayers = "old players";
const std::string kNewPlayers("new\0players", 11);
const std::string kOldRecords = "aaaabbbbcccc";

class FileJournalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("players", kOldPlayers);
    dir.Write("records", kOldRecords);
  }
  // The middle record rewritten, one appended, and a whole new player file last: the shape of
  // a challenge step.
  std::vector<StepWrite> Writes() const {
    return {{dir / "records", 4, "BBBB"}, {dir / "records", 12, "dddd"}, {dir / "players", std::nullopt, kNewPlayers}};
  }
  void ExpectBefore() const {
    EXPECT_EQ(dir.Read("players"), kOldPlayers);
    EXPECT_EQ(dir.Read("records"), kOldRecords);
  }
  void ExpectAfter() const {
    EXPECT_EQ(dir.Read("players"), kNewPlayers);
    EXPECT_EQ(dir.Read("records"), "aaaaBBBBccccdddd");
  }
  Result<FileStep> Begin(FileSystem& files) { return FileStep::Begin(files, Place(), Writes()); }
  fs::path Journal() const { return dir / "KESTSTEP.JNL"; }
  JournalPlace Place() const { return {Journal(), {dir / "players", dir / "records"}}; }
  bool JournalThere() const { return fs::exists(fs::symlink_status(Journal())); }

  FileSystem& real = testing::RealFiles();
  testing::TempDir dir;
};

TEST_F(FileJournalTest, AStepMadeAndCommittedHasEveryWriteAndNoJournal) {
  Result<FileStep> step = Begin(real);
  ASSERT_TRUE(step.ok()) << step.status().Text();
  ExpectBefore();
  EXPECT_TRUE(JournalThere());
  ASSERT_TRUE(step->Make().ok());
  EXPECT_TRUE(JournalThere()) << "only the commit removes it";
  ASSERT_TRUE(step->Commit().ok());
  ExpectAfter();
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"players", "records"}));
}

TEST_F(FileJournalTest, NoJournalIsNothingToDo) {
  Result<JournalCompletion> outcome = CompleteJournal(real, Place());
  ASSERT_TRUE(outcome.ok());
  EXPECT_EQ(outcome->outcome, JournalOutcome::None);
}

// A run stopped at any operation of its step leaves the files all before it or all after
// it, once the next run has finished what a journal left says: every write made again, to
// the same bytes, whatever was made already.
TEST_F(FileJournalTest, ARunKilledAtAnyOperationOfTheStepIsAllOrNothingAfterTheNext) {
  int finished = 0;
  for (int stop = 1;; ++stop) {
    SCOPED_TRACE("killed at operation " + std::to_string(stop));
    SetUp();
    FaultyFileSystem files;
    files.StopAt(stop);
    bool killed = false;
    try {
      Result<FileStep> step = Begin(files);
      ASSERT_TRUE(step.ok());
      ASSERT_TRUE(step->Make().ok());
      ASSERT_TRUE(step->Commit().ok());
    } catch (const SimulatedKill&) {
      killed = true;
    }
    Result<JournalCompletion> outcome = CompleteJournal(real, Place());
    ASSERT_TRUE(outcome.ok()) << outcome.status().Text();
    EXPECT_FALSE(JournalThere());
    if (outcome->outcome == JournalOutcome::Finished) {
      ++finished;
      ExpectAfter();
    } else if (dir.Read("players") == kOldPlayers) {
      ExpectBefore();
    } else {
      ExpectAfter();
    }
    if (!killed) break;
  }
  EXPECT_GT(finished, 5) << "the sweep stopped runs between the journal and the commit";
}

struct FailureCase {
  const char* name;
  int error;
};

class FailingWriteTest : public FileJournalTest, public ::testing::WithParamInterface<FailureCase> {};

// Any one operation of Make that fails, whatever the error, undoes the step: the bytes are
// as they were before it (the appended record cut back), and the journal is gone.
TEST_P(FailingWriteTest, AnyFailingOperationOfMakeLeavesTheFilesAsTheyWere) {
  int failures = 0;
  for (int n = 1;; ++n) {
    SCOPED_TRACE("operation " + std::to_string(n) + " of the step fails");
    SetUp();
    FaultyFileSystem files;
    Result<FileStep> step = Begin(files);
    ASSERT_TRUE(step.ok());
    files.FailOperation(n, GetParam().error);
    const Status made = step->Make();
    if (!files.reached()) {
      ASSERT_TRUE(made.ok()) << made.Text();
      break;
    }
    if (made.ok()) {
      // The operation that failed changed nothing anyone reads (a directory that could not
      // be flushed after a rename, say): the step is made.
      ASSERT_TRUE(step->Commit().ok());
      ExpectAfter();
      continue;
    }
    ++failures;
    EXPECT_EQ(made.errorNumber(), GetParam().error);
    EXPECT_TRUE(step->undoFailure().ok()) << step->undoFailure().Text();
    ExpectBefore();
    EXPECT_FALSE(JournalThere());
  }
  EXPECT_GT(failures, 5) << "the sweep reached the step's writes";
}

INSTANTIATE_TEST_SUITE_P(Errors, FailingWriteTest,
                         ::testing::Values(FailureCase{"Io", EIO}, FailureCase{"NoSpace", ENOSPC},
                                           FailureCase{"ReadOnly", EROFS}),
                         [](const ::testing::TestParamInfo<FailureCase>& c) { return std::string(c.param.name); });

// The records cannot be written at all (a disk gone bad): the append fails, and putting the
// bytes back fails too. The journal stays, marked to be undone, and the next run undoes it.
TEST_F(FileJournalTest, AStepThatCannotBePutBackIsUndoneByTheNextRun) {
  FaultyFileSystem files;
  Result<FileStep> step = Begin(files);
  ASSERT_TRUE(step.ok());
  files.FailPath(dir / "records", EIO, FaultyFileSystem::Touch::Writes);
  EXPECT_EQ(step->Make().errorNumber(), EIO);
  EXPECT_EQ(step->undoFailure().errorNumber(), EIO);
  EXPECT_TRUE(JournalThere());

  Result<JournalCompletion> stillFailing = CompleteJournal(files, Place());
  EXPECT_FALSE(stillFailing.ok()) << "a journal that cannot be completed stays";
  EXPECT_TRUE(JournalThere());

  files.Clear();
  Result<JournalCompletion> outcome = CompleteJournal(files, Place());
  ASSERT_TRUE(outcome.ok()) << outcome.status().Text();
  EXPECT_EQ(outcome->outcome, JournalOutcome::Undone);
  ExpectBefore();
  EXPECT_FALSE(JournalThere());
}

// A file that cannot even be opened was not changed: the step is simply not made.
TEST_F(FileJournalTest, AFileThatCannotBeOpenedLeavesNothingToPutBack) {
  FaultyFileSystem files;
  Result<FileStep> step = Begin(files);
  ASSERT_TRUE(step.ok());
  files.FailPath(dir / "records", EACCES);
  EXPECT_EQ(step->Make().code(), StatusCode::NotPermitted);
  EXPECT_TRUE(step->undoFailure().ok()) << step->undoFailure().Text();
  EXPECT_FALSE(JournalThere()) << "nothing is left for the next run to undo, nor to be stopped by";
  files.Clear();
  ExpectBefore();
}

// A write part of whose bytes landed before the disk filled up is cut back with the rest.
TEST_F(FileJournalTest, AnAppendThatFailsPartWayIsCutBack) {
  FaultyFileSystem files;
  Result<FileStep> step = FileStep::Begin(files, Place(), {{dir / "records", 12, "dddd"}});
  ASSERT_TRUE(step.ok());
  files.FailOperation(2, ENOSPC);  // the open, then the write
  EXPECT_EQ(step->Make().code(), StatusCode::NoSpace);
  EXPECT_EQ(dir.Read("records"), kOldRecords);
}

TEST_F(FileJournalTest, AJournalThatCannotBeWrittenChangesNothing) {
  fs::create_directory(Journal());
  Result<FileStep> step = Begin(real);
  ASSERT_FALSE(step.ok());
  EXPECT_EQ(step.status().errorNumber(), EISDIR);
  ExpectBefore();
}

// A journal is written in one step, so one that is not whole was not written by the door:
// every piece of one, and one with more after its end, is unsound and changes nothing.
TEST_F(FileJournalTest, AJournalThatIsNotWholeIsUnsoundAndKept) {
  ASSERT_TRUE(Begin(real).ok());
  const std::string whole = dir.Read("KESTSTEP.JNL");
  std::vector<std::string> damaged = {whole + "x"};
  for (std::size_t size = 0; size < whole.size(); ++size) damaged.push_back(whole.substr(0, size));
  for (const std::string& bytes : damaged) {
    SCOPED_TRACE(bytes.size());
    dir.Write("KESTSTEP.JNL", bytes);
    Result<JournalCompletion> outcome = CompleteJournal(real, Place());
    ASSERT_TRUE(outcome.ok()) << outcome.status().Text();
    EXPECT_EQ(outcome->outcome, JournalOutcome::Unsound);
    EXPECT_EQ(outcome->unsound.code(), StatusCode::Damaged);
    EXPECT_EQ(dir.Read("KESTSTEP.JNL"), bytes);
    ExpectBefore();
  }
}

TEST_F(FileJournalTest, AWriteThatCannotBeMadeKeepsTheJournalForALaterRun) {
  ASSERT_TRUE(Begin(real).ok());
  fs::remove(dir / "records");
  fs::create_directory(dir / "records");
  Result<JournalCompletion> outcome = CompleteJournal(real, Place());
  ASSERT_FALSE(outcome.ok());
  EXPECT_EQ(outcome.status().path(), dir / "records");
  EXPECT_TRUE(JournalThere());

  fs::remove(dir / "records");
  dir.Write("records", kOldRecords);
  outcome = CompleteJournal(real, Place());
  ASSERT_TRUE(outcome.ok());
  EXPECT_EQ(outcome->outcome, JournalOutcome::Finished);
  ExpectAfter();
}

// A journal of the first form (no direction, nothing to undo with), left by a door of an
// earlier version, is still finished.
TEST_F(FileJournalTest, AJournalOfTheFirstFormIsFinished) {
  const std::string first = testing::JournalBytes(
      "KESTSTEP", {{(dir / "records").string(), 4, "BBBB"}, {(dir / "players").string(), std::nullopt, kNewPlayers}});
  dir.Write("KESTSTEP.JNL", first);
  Result<JournalCompletion> outcome = CompleteJournal(real, Place());
  ASSERT_TRUE(outcome.ok()) << outcome.status().Text();
  EXPECT_EQ(outcome->outcome, JournalOutcome::Finished);
  EXPECT_EQ(dir.Read("records"), "aaaaBBBBcccc");
  EXPECT_EQ(dir.Read("players"), kNewPlayers);
}

}  // namespace
}  // namespace kestrine
