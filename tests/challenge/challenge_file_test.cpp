/*
 * Checks the challenge file from its 13-byte records up to several nodes sharing it. A record is
 * first encoded and decoded alone; then ChallengeFile is opened for steps, which needs write
 * access and keeps whole records only, or read as it is, which needs neither. RewriteChallengeFile
 * drops finished challenges at the end of a call, and its tests cover backups, links, spellings
 * and failed writes. The last tests keep a handle open while another node replaces the file: the
 * handle must find its record again or reload before it writes, because record numbers may have
 * shifted.
 */
#include "door/challenge/challenge_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "common/file_journal.h"
#include "common/system_file_system.h"
#include "tests/challenge/challenge_files.h"
#include "tests/support/real_files.h"
#include "tests/support/temp_dir.h"

namespace kestrine::challenge {
namespace {

// When a damaged file's later copies are dated.
constexpr DateTime kNow{2026, 12, 22, 11, 48, 0, 0};

namespace fs = std::filesystem;
// Shortens the calls below; the tests work on real files in a temporary directory, so links,
// permissions and inode numbers behave as they do for the door.
FileSystem& Files() { return ::kestrine::testing::RealFiles(); }
using ChallengeDir = kestrine::testing::TempDir;
using testing::Bytes;
using testing::FileBytes;
using testing::RecordBytes;

// The layout is challengee in bytes 0-1, challenger in 2-3, stake in 4-9, then one byte each for
// the two scores and the status. 0x0102 is stored as 02 01 and -2 as FE FF. A stake of 1.0 is its
// exponent byte 0x81 followed by five zero bytes. The score of 200 would come back negative if the
// byte were read as signed.
TEST(ChallengeRecordTest, FieldsSitAtTheirOffsetsLittleEndian) {
  ChallengeRecord record;
  record.challengee = 0x0102;
  record.challenger = -2;
  record.stake = Real48::FromDouble(1.0);
  record.challengerPoints = 200;
  record.challengeePoints = 7;
  record.status = 19;
  ChallengeRecordBytes bytes = EncodeChallengeRecord(record);
  ChallengeRecordBytes expected = {0x02, 0x01, 0xFE, 0xFF, 0x81, 0, 0, 0, 0, 0, 200, 7, 19};
  EXPECT_EQ(bytes, expected);

  ChallengeRecord back = DecodeChallengeRecord(bytes.data());
  EXPECT_EQ(back.challengee, 0x0102);
  EXPECT_EQ(back.challenger, -2);
  EXPECT_EQ(back.stake.Value(), 1.0);
  EXPECT_EQ(back.challengerPoints, 200);
  EXPECT_EQ(back.challengeePoints, 7);
  EXPECT_EQ(back.status, 19);
}

// Both the number and the exact status must match. 29 ends in a 9 and 18 lies next to 19, yet
// neither waits.
TEST(ChallengeRecordTest, WaitingMeansChallengeeWithStatus9Or19) {
  struct Case {
    int16_t challengee;
    uint8_t status;
    bool waiting;
  } cases[] = {{3, 9, true}, {3, 19, true}, {4, 9, false}, {3, 8, false},
               {3, 18, false}, {3, 29, false}, {3, 15, false}, {3, 0, false}};
  for (const Case& c : cases) {
    // A uint8_t would be streamed as a character, so the status is converted to print as a number.
    SCOPED_TRACE(::testing::Message() << "challengee " << c.challengee << " status " << int(c.status));
    ChallengeRecord record;
    record.challengee = c.challengee;
    record.challenger = 3;  // being the challenger does not count
    record.status = c.status;
    EXPECT_EQ(IsWaitingFor(record, 3), c.waiting);
  }
}

class ChallengeFileTest : public ::testing::Test {
 protected:
  ChallengeDir dir;
};

// Opening must not create an empty file as a side effect; a missing file is an answer of its own,
// NotFound.
TEST_F(ChallengeFileTest, MissingFileDoesNotOpenAndIsNotCreated) {
  EXPECT_EQ(ChallengeFile::Open(Files(), dir.path()).status().code(), StatusCode::NotFound);
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

// Two records and two stray bytes make 28 bytes, and 28 / 13 gives 2 whole records. The mixed-case
// name shows that the lookup ignores case.
TEST_F(ChallengeFileTest, FoundInAnyCaseAndReadFromRecordZeroToTheEnd) {
  dir.Write("KestChal.POK", RecordBytes(1, 2, 10.0, 9) + RecordBytes(3, 4, 20.0, 19) + "\x01\x02");
  Result<ChallengeFile> file = ChallengeFile::Open(Files(), dir.path());
  ASSERT_TRUE(file.ok());
  EXPECT_EQ(file->RecordCount(), 2);
  ChallengeRecord record;
  ASSERT_TRUE(file->ReadNext(record));
  EXPECT_EQ(record.challengee, 1);
  ASSERT_TRUE(file->ReadNext(record));
  EXPECT_EQ(record.challengee, 3);
  EXPECT_EQ(record.stake.Value(), 20.0);
  EXPECT_FALSE(file->ReadNext(record)) << "a partial record at the end is no record";
}

// The handle reads what a step wrote as the step left it: a record replaced, one appended.
TEST_F(ChallengeFileTest, ReadsWhatAStepWroteAsTheStepLeftIt) {
  dir.Write("kestchal.pok", RecordBytes(1, 2, 10.0, 9) + RecordBytes(3, 4, 20.0, 9));
  Result<ChallengeFile> file = ChallengeFile::Open(Files(), dir.path());
  ASSERT_TRUE(file.ok());
  ChallengeRecord record;
  ASSERT_TRUE(file->ReadNext(record));
  record.status = 17;
  // Took tells the handle what a step has written, so that its copy matches without another
  // reading. The number of the record last read replaces that record and does not move the reading
  // position.
  file->Took(file->LastReadNumber(), record);
  ChallengeRecord appended = testing::MakeRecord(7, 8, 5.0, 9);
  // A number equal to RecordCount() means an append: the count goes from 2 to 3 and the new record
  // is reached by reading on.
  file->Took(file->RecordCount(), appended);
  EXPECT_EQ(file->RecordCount(), 3);
  ASSERT_TRUE(file->ReadNext(record));
  EXPECT_EQ(record.challengee, 3) << "reading goes on after the record replaced";
  ASSERT_TRUE(file->ReadNext(record));
  EXPECT_EQ(record.challengee, 7);
  EXPECT_FALSE(file->ReadNext(record));
}

TEST_F(ChallengeFileTest, AFileTheDoorCouldNotWriteIsRefusedAtOnce) {
  dir.Write("kestchal.pok", RecordBytes(1, 2, 10.0, 9));
  // The file can still be read, so the refusal comes from the missing right to write.
  fs::permissions(dir / "kestchal.pok", fs::perms::owner_read);
  if (::access((dir / "kestchal.pok").c_str(), W_OK) == 0) GTEST_SKIP() << "root writes any file";
  EXPECT_EQ(ChallengeFile::Open(Files(), dir.path()).status().code(), StatusCode::NotPermitted);
}

// A disk mounted read-only: every open for writing is refused, whoever asks (root too).
class ReadOnlyDisk : public SystemFileSystem {
 public:
  // O_RDONLY is 0 and cannot be tested as a bit, so the access mode is masked out with O_ACCMODE
  // and compared. Opens for reading go through to the real file system.
  Result<OpenFile> Open(const fs::path& path, int flags, mode_t mode = 0666) override {
    if ((flags & O_ACCMODE) != O_RDONLY) return Status::FromErrorNumber(EROFS, path, "open");
    return SystemFileSystem::Open(path, flags, mode);
  }
};

// kestrine-admin shows and checks a file that no step could write.
TEST_F(ChallengeFileTest, AsItIsIsReadWhereTheDoorCouldNotWrite) {
  dir.Write("kestchal.pok", RecordBytes(1, 2, 10.0, 9));
  ReadOnlyDisk disk;
  // The same disk refuses Open, which wants write access, and serves ReadAsItIs, which opens for
  // reading alone.
  EXPECT_FALSE(ChallengeFile::Open(disk, dir.path()).ok());
  Result<ChallengeFile> file = ChallengeFile::ReadAsItIs(disk, dir.path());
  ASSERT_TRUE(file.ok()) << file.status().Text();
  EXPECT_EQ(file->WholeRecordCount(), 1u);
}

// The piece of a record at the end of a damaged file is in the bytes, and in no record.
TEST_F(ChallengeFileTest, AsItIsKeepsEveryByteAndWalksTheWholeRecords) {
  // A stake that is no number: it reads as zero, and only its bytes as read say what it was.
  const std::string first = Bytes({1, 0, 2, 0, 0, 1, 0, 0, 0, 0, 0, 0, 9});
  const std::string second = RecordBytes(3, 4, 20.0, 19);
  dir.Write("KESTCHAL.POK", first + second + "\x01\x02");
  Result<ChallengeFile> file = ChallengeFile::ReadAsItIs(Files(), dir.path());
  ASSERT_TRUE(file.ok());
  EXPECT_EQ(file->path(), dir / "KESTCHAL.POK");
  EXPECT_EQ(file->bytes(), first + second + "\x01\x02");
  ASSERT_EQ(file->WholeRecordCount(), 2u);
  EXPECT_EQ(file->RecordBytes(0), first);
  EXPECT_EQ(file->RecordBytes(1), second);
  // The exponent byte of this stake is 0, which makes the value zero although a 1 follows it.
  // Anyone who needs to show or keep the original must take RecordBytes, not the decoded record.
  EXPECT_EQ(file->RecordAt(0).stake.Value(), 0.0);
  EXPECT_EQ(file->RecordAt(1).challengee, 3);
  EXPECT_EQ(file->RecordAt(1).status, 19);

  Result<ChallengeFile> forSteps = ChallengeFile::Open(Files(), dir.path());
  ASSERT_TRUE(forSteps.ok());
  // The handle for steps holds 26 of the 28 bytes, so an append lands on a record boundary rather
  // than after the stray piece.
  EXPECT_EQ(forSteps->bytes(), first + second) << "a step reads only the whole records";
}

// Record numbers stop at 32767; the records after them are in the file all the same.
TEST_F(ChallengeFileTest, RecordsPastTheLastNumberAreWalkedButNotReached) {
  std::string records;
  // The loop runs one past the limit, and that extra record alone has status 29, so reading it
  // back proves that the right record was reached.
  for (int i = 0; i <= kMaxChallengeRecords; ++i) records += RecordBytes(1, 2, 1.0, i == kMaxChallengeRecords ? 29 : 9);
  dir.Write("kestchal.pok", records);
  Result<ChallengeFile> file = ChallengeFile::ReadAsItIs(Files(), dir.path());
  ASSERT_TRUE(file.ok());
  // RecordCount stops at the limit, while WholeRecordCount goes by the bytes in the file.
  EXPECT_EQ(file->RecordCount(), kMaxChallengeRecords);
  ASSERT_EQ(file->WholeRecordCount(), static_cast<std::size_t>(kMaxChallengeRecords) + 1);
  EXPECT_EQ(file->RecordAt(kMaxChallengeRecords).status, 29);
}

// What a change leaves, walked as the next reading would walk it, without a reading.
TEST_F(ChallengeFileTest, WithBytesIsTheSameFileAsAChangeLeavesIt) {
  dir.Write("KestChal.pok", RecordBytes(1, 2, 10.0, 9) + RecordBytes(3, 4, 20.0, 29));
  Result<ChallengeFile> file = ChallengeFile::ReadAsItIs(Files(), dir.path());
  ASSERT_TRUE(file.ok());
  // With the file gone, WithBytes can succeed only by working from the bytes it is given and the
  // path it remembers.
  fs::remove(dir / "KestChal.pok");
  const ChallengeFile after = file->WithBytes(RecordBytes(5, 6, 7.0, 9));
  EXPECT_EQ(after.path(), dir / "KestChal.pok");
  ASSERT_EQ(after.WholeRecordCount(), 1u);
  EXPECT_EQ(after.RecordAt(0).challengee, 5);
  EXPECT_EQ(file->WholeRecordCount(), 2u) << "the file as read stays as read";
}

// Status codes in, status codes expected to remain after the end-of-call rewrite.
struct RewriteCase {
  // Names the test instance, so it must be unique among the cases and made of letters, digits and
  // underscores.
  const char* name;
  std::vector<uint8_t> statuses;
  std::vector<uint8_t> kept;
};

// Lets GoogleTest show the case by name rather than as raw bytes when it fails.
void PrintTo(const RewriteCase& c, std::ostream* os) { *os << c.name; }

class RewriteTest : public ::testing::TestWithParam<RewriteCase> {
 protected:
  ChallengeDir dir;
};

// The serial number goes into both player numbers and the stake, so no two records of a case are
// alike and a swapped pair would show in the comparison.
TEST_P(RewriteTest, KeepsRecordsUpTo20InOrderByteForByte) {
  const RewriteCase& c = GetParam();
  std::string in, expected;
  int16_t serial = 1;
  for (uint8_t status : c.statuses) {
    std::string record = RecordBytes(serial, static_cast<int16_t>(serial + 100), serial * 1.5, status);
    in += record;
    // The kept list serves as a set of statuses, while the order comes from the input. A status
    // listed twice in kept would add its record twice to the expected bytes, so each one is listed
    // once.
    for (uint8_t keep : c.kept) {
      if (keep == status) expected += record;
    }
    ++serial;
  }
  dir.Write("KESTCHAL.POK", in);
  struct stat before {}, after {};
  ASSERT_EQ(::stat((dir.path() / "KESTCHAL.POK").c_str(), &before), 0);
  EXPECT_TRUE(RewriteChallengeFile(Files(), dir.path(), kNow).status.ok());
  EXPECT_EQ(FileBytes(dir.path() / "KESTCHAL.POK"), expected);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1)
      << "no scratch file is left behind";
  // Only a file that loses records is replaced; one that would come back the same is left.
  ASSERT_EQ(::stat((dir.path() / "KESTCHAL.POK").c_str(), &after), 0);
  // A replacement is a new file with a new inode, and the size shrinks exactly when a record is
  // dropped. For {25, 9} the 26 bytes become 13 and the inode must change; for {9, 19, 0} both are
  // 39 and it must stay.
  EXPECT_EQ(after.st_ino != before.st_ino, expected.size() != in.size());
}

// 20 is the last status kept and 21 the first one dropped. 255 guards against a signed comparison,
// which would see -1 and keep the record.
INSTANTIATE_TEST_SUITE_P(
    Statuses, RewriteTest,
    ::testing::Values(
        RewriteCase{"FinishedDroppedWaitingMovesToRecordZero", {25, 9}, {9}},
        RewriteCase{"EveryFinishedValueDropped", {25, 26, 27, 28}, {}},
        RewriteCase{"OddValuesUpTo20Survive", {0, 1, 13, 20, 21, 255}, {0, 1, 13, 20}},
        RewriteCase{"LiveStatusesKeepTheirOrder", {19, 8, 28, 16, 9, 18, 15, 17}, {19, 8, 16, 9, 18, 15, 17}},
        RewriteCase{"NothingFinishedStaysAsItWas", {9, 19, 0}, {9, 19, 0}},
        RewriteCase{"EmptyFileStaysEmpty", {}, {}}),
    [](const ::testing::TestParamInfo<RewriteCase>& param) { return param.param.name; });

TEST(RewriteFileTest, KeptRecordWithUnusualStakeBytesIsCopiedExactly) {
  ChallengeDir dir;
  // An exponent byte of 0 reads as zero whatever follows; the bytes must still come back.
  std::string odd = Bytes({0x01, 0x00, 0x02, 0x00, 0x00, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 3, 4, 9});
  // The finished second record is there to force a rewrite; without a record to drop, the file
  // would be left alone and no copying would be tested.
  dir.Write("kestchal.pok", odd + RecordBytes(1, 2, 1.0, 26));
  EXPECT_TRUE(RewriteChallengeFile(Files(), dir.path(), kNow).status.ok());
  EXPECT_EQ(FileBytes(dir.path() / "kestchal.pok"), odd);
}

// Two records and "tail" make 30 bytes, 4 more than a multiple of 13, which marks the file as
// damaged. The backup takes all 30 bytes, the finished record included, before the file shrinks to
// the one waiting record.
TEST(RewriteFileTest, ADamagedFileIsKeptBeforeThePieceAtItsEndIsLeftOut) {
  ChallengeDir dir;
  const std::string damaged = RecordBytes(1, 2, 3.0, 9) + RecordBytes(4, 5, 6.0, 27) + "tail";
  dir.Write("kestchal.pok", damaged);
  fs::path kept;
  EXPECT_TRUE(RewriteChallengeFile(Files(), dir.path(), kNow, &kept).status.ok());
  EXPECT_EQ(kept, dir.path() / "KESTCHAL.BAK");
  EXPECT_EQ(FileBytes(dir.path() / "KESTCHAL.BAK"), damaged);
  EXPECT_EQ(FileBytes(dir.path() / "kestchal.pok"), RecordBytes(1, 2, 3.0, 9));

  // Whole again, the file is rewritten without touching the backup.
  kept.clear();
  dir.Write("kestchal.pok", RecordBytes(7, 8, 9.0, 9));
  EXPECT_TRUE(RewriteChallengeFile(Files(), dir.path(), kNow, &kept).status.ok());
  // The path is filled in only when a backup was made, so a caller can use it to tell whether the
  // file was damaged.
  EXPECT_TRUE(kept.empty());
  EXPECT_EQ(FileBytes(dir.path() / "KESTCHAL.BAK"), damaged);
}

// A directory occupies the backup's name. The rewrite gives up before it touches the challenge
// file, so even the finished record it would normally drop is still there.
TEST(RewriteFileTest, ADamagedFileIsLeftAloneWhenItsBackupCannotBeMade) {
  ChallengeDir dir;
  const std::string damaged = RecordBytes(1, 2, 3.0, 27) + "x";
  dir.Write("kestchal.pok", damaged);
  fs::create_directory(dir.path() / "KESTCHAL.BAK");  // nothing can be written under that name
  const Rewrite rewrite = RewriteChallengeFile(Files(), dir.path(), kNow);
  // opened says that the challenge file itself was found; the status then names the path that
  // failed, here the backup.
  EXPECT_TRUE(rewrite.opened);
  EXPECT_EQ(rewrite.status.path(), dir.path() / "KESTCHAL.BAK");
  EXPECT_EQ(FileBytes(dir.path() / "kestchal.pok"), damaged);
}

// A missing file differs from a failed rewrite in opened being false, with NotFound as the status.
TEST(RewriteFileTest, MissingFileIsReportedAndNotCreated) {
  ChallengeDir dir;
  const Rewrite rewrite = RewriteChallengeFile(Files(), dir.path(), kNow);
  EXPECT_FALSE(rewrite.opened);
  EXPECT_EQ(rewrite.status.code(), StatusCode::NotFound);
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

// A Linux directory may hold the file in two spellings: the end of the call must rewrite the
// one the screens played on, and leave the other as it is.
TEST(RewriteFileTest, RewritesTheSpellingTheScreensOpened) {
  ChallengeDir dir;
  const std::string other = RecordBytes(7, 8, 9.0, 26);
  // Both spellings contain a finished record, so rewriting the wrong one would change it visibly.
  dir.Write("KESTCHAL.POK", RecordBytes(1, 2, 3.0, 27) + RecordBytes(4, 5, 6.0, 9));
  dir.Write("Kestchal.pok", other);
  ChallengeRecord record;
  // This read settles which spelling Open picks before the rewrite is held to the same choice.
  ASSERT_TRUE(ChallengeFile::Open(Files(), dir.path())->ReadNext(record));
  ASSERT_EQ(record.challengee, 1) << "the screens read KESTCHAL.POK";

  EXPECT_TRUE(RewriteChallengeFile(Files(), dir.path(), kNow).status.ok());
  EXPECT_EQ(FileBytes(dir.path() / "KESTCHAL.POK"), RecordBytes(4, 5, 6.0, 9));
  EXPECT_EQ(FileBytes(dir.path() / "Kestchal.pok"), other);
}

// Putting the new copy in place of the link would cut node1 off from the shared file and leave the
// finished record in it. The rewrite must follow the link and replace its target.
TEST(RewriteFileTest, SymbolicLinkStaysALinkAndItsTargetIsReplaced) {
  ChallengeDir dir;
  fs::create_directory(dir.path() / "shared");
  dir.Write("shared/KESTCHAL.POK", RecordBytes(1, 2, 3.0, 27) + RecordBytes(4, 5, 6.0, 9));
  fs::create_directory(dir.path() / "node1");
  fs::create_symlink("../shared/KESTCHAL.POK", dir.path() / "node1" / "kestchal.pok");

  EXPECT_TRUE(RewriteChallengeFile(Files(), dir.path() / "node1", kNow).status.ok());
  EXPECT_TRUE(fs::is_symlink(dir.path() / "node1" / "kestchal.pok"));
  EXPECT_EQ(FileBytes(dir.path() / "shared" / "KESTCHAL.POK"), RecordBytes(4, 5, 6.0, 9));
}

TEST(RewriteFileTest, FailingWriteLeavesTheOldFileWhole) {
  ChallengeDir dir;
  // Three of the four records are kept, 39 bytes in all, so the new copy cannot fit under the
  // limit of one record set below.
  std::string old = RecordBytes(1, 2, 3.0, 9) + RecordBytes(4, 5, 6.0, 9) +
                    RecordBytes(7, 8, 9.0, 25) + RecordBytes(10, 11, 12.0, 9);
  dir.Write("kestchal.pok", old);

  // A file-size limit makes the new copy's write fail even for root; it runs in a child so
  // that the limit stays there.
  pid_t child = ::fork();
  // A negative result means that no child exists, and the waitpid below would then wait for the
  // wrong processes.
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit {};
    // Writing past 13 bytes now fails with an error. With SIGXFSZ left at its default the signal
    // would kill the child before the rewrite could clean up.
    limit.rlim_cur = limit.rlim_max = kChallengeRecordSize;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // The result travels back as an exit code, because a failed expectation in the child would not
    // be counted in the parent. _exit skips the exit handlers and buffers inherited from the
    // parent.
    const Rewrite rewrite = RewriteChallengeFile(Files(), dir.path(), kNow);
    ::_exit(rewrite.opened && !rewrite.status.ok() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // A child ended by a signal has no exit code to read, so this is checked first.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(FileBytes(dir.path() / "kestchal.pok"), old);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1)
      << "the failed copy is cleaned away";
}

}  // namespace
}  // namespace kestrine::challenge

namespace kestrine::challenge {
namespace {

// Several nodes share the file: another node's end of call replaces it without the finished
// challenges (moving the records after them) while this node's handle still has it open.
class SharedChallengeFile : public ::testing::Test {
 protected:
  // 22 and 24 are both above 20, so a rewrite drops either of them; 9 is kept.
  static constexpr uint8_t kWaiting = 9, kFinished = 22, kSettled = 24;
  // Gives the file exactly these records, in this order, so a record's place in the list is its
  // number.
  void Lay(const std::vector<ChallengeRecord>& records) {
    std::string bytes;
    for (const ChallengeRecord& record : records) bytes += testing::EncodedBytes(record);
    dir.Write("KESTCHAL.POK", bytes);
  }
  // Reads from the disk and not through a handle, whose copy may be out of date.
  std::string OnDisk() const { return dir.Read("KESTCHAL.POK"); }
  // Another node ends its call, and appends a challenge after.
  void AnotherNodeTidiesAndAppends(const ChallengeRecord& record) {
    // An ASSERT in a helper ends only the helper, not the test that called it.
    ASSERT_TRUE(RewriteChallengeFile(Files(), dir.path(), kNow).status.ok());
    // Opened after the rewrite, so that the count used for the append belongs to the new file.
    Result<ChallengeFile> other = ChallengeFile::Open(Files(), dir.path());
    ASSERT_TRUE(other.ok());
    Write(*other, other->RecordCount(), record);
  }
  // A step that writes the record alone, as a node's step writes it with the player file.
  void Write(ChallengeFile& file, int number, const ChallengeRecord& record) {
    const std::string bytes = testing::EncodedBytes(record);
    // A record's place is its number times 13, so number 1 is written at byte 13. The number is
    // widened before it is multiplied.
    Result<FileStep> step = FileStep::Begin(
        Files(), {dir / "KESTSTEP.JNL", {file.path()}},
        {{file.path(), static_cast<uint64_t>(number) * kChallengeRecordSize, bytes}});
    ASSERT_TRUE(step.ok());
    ASSERT_TRUE(step->Make().ok());
    ASSERT_TRUE(step->Commit().ok());
    // The handle hears of the record only after the commit; a step that failed has already
    // returned above, and the handle's copy stays as it was.
    file.Took(number, record);
  }
  // Compares all 13 encoded bytes, so a challenge whose status alone has changed no longer counts
  // as the same.
  bool Same(const ChallengeRecord& a, const ChallengeRecord& b) { return testing::EncodedBytes(a) == testing::EncodedBytes(b); }

  ChallengeDir dir;
  const ChallengeRecord finished = testing::MakeRecord(1, 2, 50, kFinished);
  const ChallengeRecord waiting = testing::MakeRecord(3, 4, 100, kWaiting, 12);
  const ChallengeRecord appended = testing::MakeRecord(5, 6, 10, kWaiting, 7);
};

// At first the finished challenge is number 0 and the waiting one number 1. The other node's
// rewrite drops the first, so the waiting one becomes 0 and the newly appended one takes number 1.
// Writing to the remembered number 1 would destroy the new challenge.
TEST_F(SharedChallengeFile, AnUpdateFindsItsRecordWhereAnotherNodesRewriteMovedIt) {
  Lay({finished, waiting});
  Result<ChallengeFile> file = ChallengeFile::Open(Files(), dir.path());
  ASSERT_TRUE(file.ok());
  ChallengeRecord record;
  ASSERT_TRUE(file->ReadNext(record));
  ASSERT_TRUE(file->ReadNext(record));
  ASSERT_EQ(file->LastReadNumber(), 1);
  AnotherNodeTidiesAndAppends(appended);

  // Looks for the record by its content, since its number no longer means anything, and sets
  // LastReadNumber to where it is now.
  ASSERT_TRUE(file->FindLastAgain([&](const ChallengeRecord& onFile) { return Same(onFile, waiting); }).value());
  EXPECT_EQ(file->LastReadNumber(), 0);
  record.status = kSettled;
  Write(*file, file->LastReadNumber(), record);
  EXPECT_EQ(OnDisk(), testing::EncodedBytes(record) + testing::EncodedBytes(appended))
      << "written over the challenge it settles, in the file as it is now, not over the one appended";
  // Passes if nothing is left to read or if the next record is another one; the settled challenge
  // must not be offered a second time.
  EXPECT_FALSE(file->ReadNext(record) && Same(record, waiting)) << "the list goes on after it";
}

// The challenge was answered elsewhere after this handle read it. Its status is now 24, so the
// comparison fails and the search returns false, an ordinary answer and not an error; a caller
// must then write nothing.
TEST_F(SharedChallengeFile, ARecordNoLongerThereIsNobodysToWrite) {
  Lay({waiting});
  Result<ChallengeFile> file = ChallengeFile::Open(Files(), dir.path());
  ChallengeRecord record;
  ASSERT_TRUE(file->ReadNext(record));
  ChallengeRecord answered = waiting;
  answered.status = kSettled;
  Lay({answered});
  EXPECT_FALSE(file->FindLastAgain([&](const ChallengeRecord& onFile) { return Same(onFile, waiting); }).value());
  EXPECT_EQ(OnDisk(), testing::EncodedBytes(answered));
}

TEST_F(SharedChallengeFile, AnAppendAfterReloadingGoesToTheFileAsItIsNow) {
  Lay({finished});
  Result<ChallengeFile> file = ChallengeFile::Open(Files(), dir.path());
  AnotherNodeTidiesAndAppends(appended);
  // The handle still holds the finished challenge from before the rewrite. Reload replaces that
  // with the file now under the name, whose single record is the other node's.
  ASSERT_TRUE(file->Reload().ok());
  EXPECT_EQ(file->RecordCount(), 1);
  // With one record in the reloaded file the append gets number 1, byte 13, right after the other
  // node's challenge.
  Write(*file, file->RecordCount(), waiting);
  EXPECT_EQ(OnDisk(), testing::EncodedBytes(appended) + testing::EncodedBytes(waiting))
      << "not into the replaced file, where no one would ever read it";
}

}  // namespace
}  // namespace kestrine::challenge
