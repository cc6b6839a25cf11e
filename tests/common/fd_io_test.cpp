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

  const std::string payload = Payload(1 << 20);
  int result = -1;
  // The writer closes its end when it returns, so that a write given up early ends the read.
  std::thread writer([&] {
    result = WriteAll(writeEnd.get(), payload).errorNumber();
    writeEnd.reset();
  });
  const std::string got = ReadUpTo(payload.size(), [&] { ::pthread_kill(writer.native_handle(), SIGUSR1); });
  writer.join();
  ::sigaction(SIGUSR1, &saved, nullptr);

  EXPECT_EQ(result, 0);
  EXPECT_GT(interruptions.load(), 0);
  EXPECT_EQ(got.size(), payload.size());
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
    result = WriteAll(writeEnd.get(), payload, c.waitMs).errorNumber();
    writeEnd.reset();
  });
  std::string got;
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
  EXPECT_EQ(WriteAll(writeEnd.get(), "x").errorNumber(), EPIPE);
  EXPECT_EQ(WriteAll(-1, "x").errorNumber(), EBADF);
  EXPECT_TRUE(WriteAll(-1, "").ok()) << "nothing to write is no write";
}

}  // namespace
}  // namespace kestrine
