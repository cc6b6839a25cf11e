/*
 * Exercises a journal of file writes: WriteJournal stores the intended writes, and CompleteJournal
 * carries them out and then removes the journal. The tests stop between those two steps, repeat
 * writes, damage the journal or block a target, and then look at the data files and at whether the
 * journal is still there. A failed completion must leave the journal in place, since a later call
 * needs it to finish the work.
 */
#include "common/file_journal.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace kestrine {
namespace {

namespace fs = std::filesystem;

class FileJournalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("players", "old players");
    dir.Write("records", "aaaabbbbcccc");
  }
  // A whole new player file, and the middle record rewritten.
  std::vector<JournalWrite> Writes() const {
    // An offset of 4 replaces bytes 4 to 7 of records, while no offset replaces the whole file.
    // The length 11 keeps the zero byte inside the new player text.
    return {{dir / "records", 4, "BBBB"}, {dir / "players", std::nullopt, std::string("new\0players", 11)}};
  }
  fs::path Journal() const { return dir / "KESTSTEP.JNL"; }
  testing::TempDir dir;
};

TEST_F(FileJournalTest, CompletingMakesEveryWriteAndRemovesTheJournal) {
  ASSERT_FALSE(WriteJournal(Journal(), Writes()));
  EXPECT_EQ(dir.Read("players"), "old players") << "writing the journal changes nothing else";
  EXPECT_EQ(CompleteJournal(Journal()), JournalOutcome::Completed);
  EXPECT_EQ(dir.Read("players"), std::string("new\0players", 11));
  EXPECT_EQ(dir.Read("records"), "aaaaBBBBcccc");
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"players", "records"}));
}

TEST_F(FileJournalTest, WritesAlreadyMadeAreMadeAgainToTheSameBytes) {
  ASSERT_FALSE(WriteJournal(Journal(), Writes()));
  // Stands for a run that ended after making the writes but before removing the journal.
  for (const JournalWrite& write : Writes()) ASSERT_FALSE(MakeJournalWrite(write));
  EXPECT_EQ(CompleteJournal(Journal()), JournalOutcome::Completed);
  EXPECT_EQ(dir.Read("records"), "aaaaBBBBcccc");
  EXPECT_EQ(dir.Read("players"), std::string("new\0players", 11));
}

TEST_F(FileJournalTest, AWriteAtTheEndAppends) {
  // Offset 12 is exactly the length of records, so the file grows from 12 to 16 bytes.
  ASSERT_FALSE(WriteJournal(Journal(), {{dir / "records", 12, "dddd"}}));
  EXPECT_EQ(CompleteJournal(Journal()), JournalOutcome::Completed);
  EXPECT_EQ(dir.Read("records"), "aaaabbbbccccdddd");
}

TEST_F(FileJournalTest, NoJournalIsNothingToDo) {
  FileError error;
  EXPECT_EQ(CompleteJournal(Journal(), &error), JournalOutcome::None);
  EXPECT_FALSE(error);
}

// A journal is written in one step, so one that is not whole was not written by the door:
// every piece of one, and one with more after its end, is refused and changes nothing.
TEST_F(FileJournalTest, AJournalThatIsNotWholeIsRefusedAndKept) {
  ASSERT_FALSE(WriteJournal(Journal(), Writes()));
  const std::string whole = dir.Read("KESTSTEP.JNL");
  std::vector<std::string> damaged = {whole + "x"};
  // Size 0 is included, so an empty journal counts as damaged and not as absent.
  for (std::size_t size = 0; size < whole.size(); ++size) damaged.push_back(whole.substr(0, size));
  for (const std::string& bytes : damaged) {
    SCOPED_TRACE(bytes.size());
    dir.Write("KESTSTEP.JNL", bytes);
    FileError error;
    EXPECT_EQ(CompleteJournal(Journal(), &error), JournalOutcome::Failed);
    EXPECT_EQ(error.number, EBADMSG);
    EXPECT_EQ(dir.Read("KESTSTEP.JNL"), bytes);
    EXPECT_EQ(dir.Read("players"), "old players");
    EXPECT_EQ(dir.Read("records"), "aaaabbbbcccc");
  }
}

TEST_F(FileJournalTest, AWriteThatCannotBeMadeKeepsTheJournalForALaterRun) {
  // A directory under the name of the target makes its write fail, even for a user whom file
  // permissions would not stop.
  fs::remove(dir / "records");
  fs::create_directory(dir / "records");
  ASSERT_FALSE(WriteJournal(Journal(), Writes()));
  FileError error;
  EXPECT_EQ(CompleteJournal(Journal(), &error), JournalOutcome::Failed);
  // The error names the file that could not be written, not the journal.
  EXPECT_EQ(error.path, dir / "records");
  EXPECT_TRUE(fs::exists(Journal()));

  fs::remove(dir / "records");
  dir.Write("records", "aaaabbbbcccc");
  EXPECT_EQ(CompleteJournal(Journal()), JournalOutcome::Completed);
  EXPECT_EQ(dir.Read("records"), "aaaaBBBBcccc");
}

}  // namespace
}  // namespace kestrine
