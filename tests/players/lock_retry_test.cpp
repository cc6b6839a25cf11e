// The wait that tries a lock again on the clock, as the fakes and a real file system without a
// timer wait: the sleeps grow, each cut by a random part, and the wait ends at its bound.
#include "common/lock_retry.h"

#include <cerrno>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/virtual_clock.h"

namespace kestrine {
namespace {

// The moments of the tries of a wait of waitMs for a lock that stays taken until freeAtMs.
std::vector<int64_t> TryMoments(testing::VirtualClock& clock, int waitMs, int64_t freeAtMs, Status* last) {
  std::vector<int64_t> moments;
  const int64_t start = clock.MonotonicMs();
  *last = RetryLockWhileBusy(clock, waitMs, [&] {
    moments.push_back(clock.MonotonicMs() - start);
    if (clock.MonotonicMs() - start >= freeAtMs) return Status();
    return Status::Failure(StatusCode::Busy, EWOULDBLOCK, "kestuser.lck", "lock");
  });
  return moments;
}

std::vector<int64_t> Gaps(const std::vector<int64_t>& moments) {
  std::vector<int64_t> gaps;
  for (std::size_t i = 1; i < moments.size(); ++i) gaps.push_back(moments[i] - moments[i - 1]);
  return gaps;
}

TEST(LockRetry, TheSleepsGrowToTheirMostAndTheWaitEndsBusyAtItsBound) {
  testing::VirtualClock clock;
  Status last;
  const std::vector<int64_t> moments = TryMoments(clock, 5000, 1'000'000, &last);
  EXPECT_EQ(last.code(), StatusCode::Busy);
  ASSERT_GE(moments.size(), 3u);
  EXPECT_EQ(moments.front(), 0) << "the first try at once";
  EXPECT_EQ(moments.back(), 5000) << "the last try at the bound, and no later";
  const std::vector<int64_t> gaps = Gaps(moments);
  EXPECT_LE(gaps.front(), kLockRetryFirstMs);
  // The last sleep is cut to what is left of the wait.
  for (std::size_t i = 0; i + 1 < gaps.size(); ++i) {
    EXPECT_GE(gaps[i], 1);
    EXPECT_LE(gaps[i], kLockRetryMostMs);
    if (i + 2 < gaps.size() && gaps[i + 1] < kLockRetryMostMs / 2) {
      EXPECT_GE(gaps[i + 1], gaps[i]) << "a sleep before the most is never shorter than the one before";
    }
  }
}

TEST(LockRetry, TwoWaitsThatFoundTheLockTakenTogetherDoNotTryAgainTogether) {
  testing::VirtualClock first, second;
  Status last;
  const std::vector<int64_t> one = TryMoments(first, 2000, 1'000'000, &last);
  const std::vector<int64_t> other = TryMoments(second, 2000, 1'000'000, &last);
  EXPECT_NE(Gaps(one), Gaps(other));
}

TEST(LockRetry, ALockFreedDuringTheWaitIsTakenAtTheNextTry) {
  testing::VirtualClock clock;
  Status last;
  const std::vector<int64_t> moments = TryMoments(clock, 5000, 1500, &last);
  EXPECT_TRUE(last.ok());
  EXPECT_GE(moments.back(), 1500);
  EXPECT_LE(moments.back(), 1500 + kLockRetryMostMs);
}

}  // namespace
}  // namespace kestrine
