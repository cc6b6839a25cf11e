/*
 * Tries at least once, even when waitMs is zero, and sleeps on the caller's clock between tries; a
 * status other than Busy ends the wait at once.
 */
#include "common/lock_retry.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <random>

namespace kestrine {

namespace {

// Between half the step and all of it.
int Jittered(int stepMs) {
  // Process number and the generator's own address mix into the seed, so processes and threads
  // draw different sleeps.
  thread_local std::minstd_rand random(static_cast<unsigned>(getpid()) * 2654435761u ^
                                       static_cast<unsigned>(reinterpret_cast<uintptr_t>(&random)));
  return std::uniform_int_distribution<int>(std::max(1, stepMs / 2), stepMs)(random);
}

}  // namespace

Status RetryLockWhileBusy(Clock& clock, int waitMs, const std::function<Status()>& take) {
  const int64_t start = clock.MonotonicMs();
  int stepMs = kLockRetryFirstMs;
  for (;;) {
    Status taken = take();
    if (taken.code() != StatusCode::Busy) return taken;
    const int64_t waited = clock.MonotonicMs() - start;
    if (waited >= waitMs) return taken;
    // Cut to the time left, so a last try comes at the deadline: with 5 ms left, a 64 ms step
    // sleeps 5.
    clock.Sleep(static_cast<int>(std::min<int64_t>(Jittered(stepMs), waitMs - waited)));
    stepMs = std::min(stepMs * 2, kLockRetryMostMs);
  }
}

}  // namespace kestrine
