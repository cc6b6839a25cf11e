#pragma once
// The wait for a lock that another node holds: tried again every kLockRetryMs, sleeping on the
// clock, until the wait runs out.
#include <algorithm>
#include <cstdint>

#include "door/players/player_file_lock.h"

namespace kestrine::players {

// Tries take, a lock taken without waiting, again and again while it says Busy, for up to
// waitMs; the last try's status.
template <class Take>
Status RetryWhileBusy(Clock& clock, int waitMs, Take take) {
  const int64_t start = clock.MonotonicMs();
  for (;;) {
    Status taken = take();
    if (taken.code() != StatusCode::Busy) return taken;
    const int64_t waited = clock.MonotonicMs() - start;
    if (waited >= waitMs) return taken;
    clock.Sleep(static_cast<int>(std::min<int64_t>(kLockRetryMs, waitMs - waited)));
  }
}

}  // namespace kestrine::players
