// The real file system's wait for a lock another holds, on real descriptors: the waiter
// sleeps in the kernel's list of a lock's waiters and the release itself wakes it, the bound
// ends the wait as Busy, as a try that found the lock taken, and leaves nothing behind, and
// another signal (a hang-up) does not end the wait. Whether a waiter sleeps in the kernel is
// read from /proc/locks, where a waiter that tries again every so often never appears.
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fstream>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "common/system_clock.h"
#include "common/system_file_system.h"
#include "tests/support/temp_dir.h"

namespace kestrine {
namespace {

namespace fs = std::filesystem;

struct LockKind {
  const char* name;
  bool byte;  // a byte lock of the open file description, else flock on the whole file
  const char* procName;  // the kind as /proc/locks names it
};

void PrintTo(const LockKind& kind, std::ostream* out) { *out << kind.name; }

class KernelLockWait : public ::testing::TestWithParam<LockKind> {
 protected:
  static constexpr uint64_t kByte = 7;

  void SetUp() override { dir.Write("kestuser.lck", ""); }

  OpenFile OpenLockFile() {
    Result<OpenFile> file = files.Open(dir / "kestuser.lck", O_RDWR);
    EXPECT_TRUE(file.ok()) << file.status().Text();
    return file.ok() ? std::move(*file) : OpenFile();
  }
  Status Try(OpenFile& file) {
    return GetParam().byte ? files.TryLockByte(file, kByte, LockMode::Exclusive)
                           : files.TryLock(file, LockMode::Exclusive);
  }
  Status Wait(OpenFile& file, int waitMs) {
    return GetParam().byte ? files.WaitLockByte(file, kByte, LockMode::Exclusive, clock, waitMs)
                           : files.WaitLock(file, LockMode::Exclusive, clock, waitMs);
  }

  // The waiters the kernel has queued on the lock file's locks of this kind.
  int KernelWaiters() {
    struct stat info {};
    if (::stat((dir / "kestuser.lck").c_str(), &info) != 0) return -1;
    const std::string inode = ":" + std::to_string(info.st_ino) + " ";
    std::ifstream locks("/proc/locks");
    int waiters = 0;
    for (std::string line; std::getline(locks, line);) {
      if (line.find("-> ") != std::string::npos && line.find(GetParam().procName) != std::string::npos &&
          line.find(inode) != std::string::npos) {
        ++waiters;
      }
    }
    return waiters;
  }
  // Looks until the kernel queues that many waiters: a deadline only for a test that would
  // otherwise hang, never a measure of speed.
  bool AwaitKernelWaiters(int count) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (KernelWaiters() != count) {
      if (std::chrono::steady_clock::now() > giveUp) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  SystemFileSystem files;
  SystemClock clock;
  testing::TempDir dir;
};

TEST_P(KernelLockWait, TwoWaitersSleepInTheKernelAndTheReleaseWakesThemInTurn) {
  OpenFile holder = OpenLockFile();
  ASSERT_TRUE(Try(holder).ok());

  std::mutex eventsMutex;
  std::vector<std::string> events;
  auto note = [&](const std::string& event) {
    std::lock_guard<std::mutex> guard(eventsMutex);
    events.push_back(event);
  };
  Status results[2];
  std::vector<std::thread> waiters;
  for (int i = 0; i < 2; ++i) {
    waiters.emplace_back([&, i] {
      OpenFile mine = OpenLockFile();
      results[i] = Wait(mine, 20000);
      if (!results[i].ok()) return;
      note("took " + std::to_string(i));
      note("released " + std::to_string(i));
      ASSERT_TRUE(files.Close(mine).ok());
    });
  }
  // Both asleep on the lock itself, not between tries.
  const bool bothQueued = AwaitKernelWaiters(2);
  note("released by the holder");
  ASSERT_TRUE(files.Close(holder).ok());
  for (std::thread& waiter : waiters) waiter.join();
  ASSERT_TRUE(bothQueued) << "the waiters never slept in the kernel's list";

  ASSERT_TRUE(results[0].ok()) << results[0].Text();
  ASSERT_TRUE(results[1].ok()) << results[1].Text();
  ASSERT_EQ(events.size(), 5u);
  const std::string first = events[1].substr(5), second = first == "0" ? "1" : "0";
  EXPECT_EQ(events, (std::vector<std::string>{"released by the holder", "took " + first, "released " + first,
                                              "took " + second, "released " + second}));
}

TEST_P(KernelLockWait, AWaitThatRunsOutIsBusyAsATryIsAndLeavesNoTimerNorHandler) {
  OpenFile holder = OpenLockFile();
  ASSERT_TRUE(Try(holder).ok());
  OpenFile mine = OpenLockFile();
  const Status tried = Try(mine);
  ASSERT_EQ(tried.code(), StatusCode::Busy);

  // A caller that ignores the alarm's signal and blocks it: the wait is bounded all the same,
  // and both are as they were afterwards.
  struct sigaction ignore {}, before {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ASSERT_EQ(sigaction(SIGALRM, &ignore, &before), 0);
  sigset_t alarmOnly, mask;
  sigemptyset(&alarmOnly);
  sigaddset(&alarmOnly, SIGALRM);
  ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &alarmOnly, nullptr), 0);

  const int64_t start = clock.MonotonicMs();
  const Status waited = Wait(mine, 40);
  const int64_t took = clock.MonotonicMs() - start;

  struct sigaction after {};
  ASSERT_EQ(sigaction(SIGALRM, &before, &after), 0);
  ASSERT_EQ(pthread_sigmask(SIG_UNBLOCK, &alarmOnly, &mask), 0);
  EXPECT_EQ(waited.code(), StatusCode::Busy);
  EXPECT_EQ(waited.Text(), tried.Text()) << "the log line for a lock not obtained reads as it did";
  EXPECT_GE(took, 40) << "the whole bound was waited";
  EXPECT_EQ(after.sa_handler, SIG_IGN);
  EXPECT_EQ(sigismember(&mask, SIGALRM), 1);
  std::ifstream timers("/proc/self/timers");
  std::string left((std::istreambuf_iterator<char>(timers)), std::istreambuf_iterator<char>());
  EXPECT_EQ(left, "") << "the wait's timer was deleted";
  EXPECT_EQ(KernelWaiters(), 0);
}

std::atomic<int> interruptions{0};
void CountInterruption(int) { ++interruptions; }

TEST_P(KernelLockWait, AHangUpSignalDuringTheWaitDoesNotEndItAndTheLockIsHad) {
  // As the door's hang-up handlers are installed: without SA_RESTART, so the wait is cut.
  struct sigaction hangup {}, before {};
  hangup.sa_handler = CountInterruption;
  sigemptyset(&hangup.sa_mask);
  ASSERT_EQ(sigaction(SIGUSR1, &hangup, &before), 0);
  interruptions = 0;

  OpenFile holder = OpenLockFile();
  ASSERT_TRUE(Try(holder).ok());
  Status result = Status::FromErrorNumber(EINVAL, "", "not yet");
  std::thread waiter([&] {
    OpenFile mine = OpenLockFile();
    result = Wait(mine, 20000);
  });
  ASSERT_TRUE(AwaitKernelWaiters(1));
  ASSERT_EQ(pthread_kill(waiter.native_handle(), SIGUSR1), 0);
  // Interrupted, and asleep on the lock again.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (interruptions == 0 && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const bool queuedAgain = AwaitKernelWaiters(1);
  ASSERT_TRUE(files.Close(holder).ok());
  waiter.join();
  sigaction(SIGUSR1, &before, nullptr);
  EXPECT_EQ(interruptions, 1);
  EXPECT_TRUE(queuedAgain);
  EXPECT_TRUE(result.ok()) << result.Text();
}

INSTANTIATE_TEST_SUITE_P(Kinds, KernelLockWait,
                         ::testing::Values(LockKind{"WholeFileFlock", false, "FLOCK"},
                                           LockKind{"ByteOfTheDescription", true, "OFDLCK"}),
                         [](const ::testing::TestParamInfo<LockKind>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace kestrine
