/*
 * Runs WriteAll, WriteAllAt and ReadAllAt against real pipes and files and expects 0 or an errno
 * number back. The large pipe writes run on a second thread; where the test thread drains the
 * pipe, it does so through ReadUpTo, which also ends when the writer closes its end. The writer's
 * result is a plain int, so it is read only after the join. The calls that take an offset work on
 * a ten-byte file, and most of those tests also check that the descriptor's own position stays at
 * 0.
 */
#include "common/fd_io.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

#include "common/unique_fd.h"
#include "tests/support/temp_dir.h"

namespace kestrine {
namespace {

// More than a pipe holds, so that a write cannot go in one piece.
std::string Payload(std::size_t size) {
  std::string bytes(size, '\0');
  // The pattern repeats every 251 bytes, which does not divide a power of two: byte 4096 is 4096 -
  // 16 * 251 = 80, not 0. A lost or repeated 4096-byte chunk therefore shows as a mismatch.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i % 251);
  return bytes;
}

class PipeWriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    readEnd.reset(ends[0]);
    writeEnd.reset(ends[1]);
    // A closed reader must show as EPIPE here, not end the test program.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &savedPipeAction_);
  }
  // Signal actions belong to the whole process, so the saved one goes back before other tests run.
  void TearDown() override { ::sigaction(SIGPIPE, &savedPipeAction_, nullptr); }

  // F_SETFL replaces all status flags at once, which loses nothing on a pipe just made without
  // flags.
  void MakeNonBlocking() { ASSERT_EQ(::fcntl(writeEnd.get(), F_SETFL, O_NONBLOCK), 0); }

  // Reads until size bytes came or the writer closed; after each read, calls between().
  template <typename Between>
  std::string ReadUpTo(std::size_t size, Between between) {
    std::string got;
    char chunk[4096];
    while (got.size() < size) {
      ssize_t n = ::read(readEnd.get(), chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      // 0 means that no write end is open any more. A writer thread that returned without closing
      // its end would leave this read blocked for good.
      if (n <= 0) break;
      got.append(chunk, static_cast<std::size_t>(n));
      between();
    }
    return got;
  }

  UniqueFd readEnd, writeEnd;

 private:
  struct sigaction savedPipeAction_ {};
};

// The handler runs on the writer thread while the test thread reads the count, so it must be
// atomic.
std::atomic<int> interruptions{0};
void CountInterruption(int) { interruptions.fetch_add(1); }

TEST_F(PipeWriteTest, SignalsThatInterruptTheWriteLoseAndRepeatNothing) {
  // Without SA_RESTART each signal ends the blocked write early: with part of the bytes
  // written, or with EINTR when none went.
  struct sigaction count {}, saved {};
  count.sa_handler = CountInterruption;
  sigemptyset(&count.sa_mask);
  ASSERT_EQ(::sigaction(SIGUSR1, &count, &saved), 0);
  interruptions = 0;

  // 1 << 20 is 1048576 bytes, well above the usual 64 KiB of a Linux pipe, so the writer blocks
  // many times and gives the signals something to interrupt.
  const std::string payload = Payload(1 << 20);
  int result = -1;
  // The writer closes its end when it returns, so that a write given up early ends the read.
  std::thread writer([&] {
    result = WriteAll(writeEnd.get(), payload);
    writeEnd.reset();
  });
  // One signal follows each read. The handle stays valid even after the writer's function has
  // returned, because the thread is joined only below.
  const std::string got = ReadUpTo(payload.size(), [&] { ::pthread_kill(writer.native_handle(), SIGUSR1); });
  // The join comes before the old SIGUSR1 action is restored; a signal still on its way to the
  // writer would otherwise meet the default action, which ends the process.
  writer.join();
  ::sigaction(SIGUSR1, &saved, nullptr);

  EXPECT_EQ(result, 0);
  EXPECT_GT(interruptions.load(), 0);
  EXPECT_EQ(got.size(), payload.size());
  // Compared as a truth value so that a failure does not print two megabyte-long strings.
  EXPECT_TRUE(got == payload) << "bytes lost, repeated or out of order";
}

// One run of WriteAll on a non-blocking pipe: how long it may wait for room, whether anyone reads,
// and the error number expected, 0 for success.
struct BlockedCase {
  const char* name;
  int waitMs;
  bool readerDrains;
  int error;
};

class BlockedWriteTest : public PipeWriteTest, public ::testing::WithParamInterface<BlockedCase> {};

TEST_P(BlockedWriteTest, ANonBlockingDescriptorIsWaitedOnOnlyWhenAsked) {
  const BlockedCase& c = GetParam();
  MakeNonBlocking();
  const std::string payload = Payload(256 * 1024);
  int result = -1;
  std::thread writer([&] {
    result = WriteAll(writeEnd.get(), payload, c.waitMs);
    writeEnd.reset();
  });
  std::string got;
  // Without a drain the read end still stays open, so the full pipe gives EAGAIN and not EPIPE.
  if (c.readerDrains) got = ReadUpTo(payload.size(), [] {});
  writer.join();
  EXPECT_EQ(result, c.error) << std::strerror(result);
  if (c.readerDrains) {
    EXPECT_TRUE(got == payload);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Waits, BlockedWriteTest,
    ::testing::Values(BlockedCase{"FullPipeWithoutAWaitFailsAtOnce", 0, false, EAGAIN},
                      BlockedCase{"PipeThatStaysFullFailsWhenTheWaitRunsOut", 20, false, EAGAIN},
                      BlockedCase{"WaitsWhileTheReaderMakesRoom", 10000, true, 0}),
    [](const ::testing::TestParamInfo<BlockedCase>& param) { return std::string(param.param.name); });

TEST_F(PipeWriteTest, AFailedWriteGivesItsErrorNumber) {
  readEnd.reset();
  EXPECT_EQ(WriteAll(writeEnd.get(), "x"), EPIPE);
  EXPECT_EQ(WriteAll(-1, "x"), EBADF);
  // The descriptor is invalid here too, so a result of 0 shows that it was not used.
  EXPECT_EQ(WriteAll(-1, ""), 0) << "nothing to write is no write";
}

class FileAtTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("records", "0123456789");
    file.reset(::open((dir / "records").c_str(), O_RDWR));
    ASSERT_TRUE(file);
  }
  off_t Position() const { return ::lseek(file.get(), 0, SEEK_CUR); }

  testing::TempDir dir;
  UniqueFd file;
};

TEST_F(FileAtTest, WritesAtTheOffsetAndLeavesTheFilePositionAlone) {
  EXPECT_EQ(WriteAllAt(file.get(), "ab", 2, 4), 0);
  EXPECT_EQ(WriteAllAt(file.get(), "XYZ", 3, 12), 0);  // past the end: the gap reads as zeros
  // The length is given because the text holds zero bytes: 10 old bytes, a gap of 2 at offsets 10
  // and 11, then 3 new ones at 12.
  EXPECT_EQ(dir.Read("records"), std::string("0123ab6789\0\0XYZ", 15));
  EXPECT_EQ(Position(), 0);
}

// A range to read from the ten-byte file. Offset 7 with count 4 would end at 11, one past the end,
// and expects EIO; offset 10 with count 0 asks for nothing and succeeds.
struct ReadAtCase {
  const char* name;
  off_t offset;
  std::size_t count;
  int error;
  std::string bytes;  // when error is 0
};

class ReadAllAtTest : public FileAtTest, public ::testing::WithParamInterface<ReadAtCase> {};

TEST_P(ReadAllAtTest, ReadsAllOrTellsWhy) {
  const ReadAtCase& c = GetParam();
  std::string got(c.count, '?');
  EXPECT_EQ(ReadAllAt(file.get(), got.data(), c.count, c.offset), c.error);
  if (c.error == 0) {
    EXPECT_EQ(got, c.bytes);
  }
  EXPECT_EQ(Position(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, ReadAllAtTest,
    ::testing::Values(ReadAtCase{"Within", 3, 4, 0, "3456"}, ReadAtCase{"UpToTheEnd", 6, 4, 0, "6789"},
                      ReadAtCase{"Nothing", 10, 0, 0, ""}, ReadAtCase{"OneBytePastTheEnd", 7, 4, EIO, ""},
                      ReadAtCase{"FromTheEnd", 10, 1, EIO, ""}, ReadAtCase{"FarBeyond", 1000, 4, EIO, ""}),
    [](const ::testing::TestParamInfo<ReadAtCase>& param) { return std::string(param.param.name); });

TEST_F(FileAtTest, FailuresGiveTheSystemsErrorNumber) {
  UniqueFd readOnly(::open((dir / "records").c_str(), O_RDONLY));
  UniqueFd writeOnly(::open((dir / "records").c_str(), O_WRONLY));
  ASSERT_TRUE(readOnly && writeOnly);
  char byte = 0;
  EXPECT_EQ(WriteAllAt(readOnly.get(), "x", 1, 0), EBADF);
  EXPECT_EQ(ReadAllAt(writeOnly.get(), &byte, 1, 0), EBADF);
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  UniqueFd pipeRead(ends[0]), pipeWrite(ends[1]);
  // Pipes have no offsets, so both calls must report ESPIPE and not fall back to a plain read or
  // write.
  EXPECT_EQ(ReadAllAt(pipeRead.get(), &byte, 1, 0), ESPIPE);
  EXPECT_EQ(WriteAllAt(pipeWrite.get(), "x", 1, 0), ESPIPE);
  EXPECT_EQ(dir.Read("records"), "0123456789");
}

}  // namespace
}  // namespace kestrine
