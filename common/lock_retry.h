#pragma once
// The wait for a lock by trying it again and again on a clock: what a file system does that
// cannot wait in the kernel (the tests' fakes on their virtual clock, or the real one when its
// timer cannot be had). The sleeps between tries grow from kLockRetryFirstMs to
// kLockRetryMostMs, each cut by a random part, so that nodes that found the lock taken at the
// same moment do not all try again at the same moment.
#include <functional>

#include "common/clock.h"
#include "common/status.h"

namespace kestrine {

inline constexpr int kLockRetryFirstMs = 2;
inline constexpr int kLockRetryMostMs = 100;

// Tries take, a lock taken without waiting, while it says Busy, for up to waitMs on the clock;
// the last try's status.
Status RetryLockWhileBusy(Clock& clock, int waitMs, const std::function<Status()>& take);

}  // namespace kestrine
