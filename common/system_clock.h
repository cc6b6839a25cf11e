#pragma once
// The real clock: the local wall time, a monotonic clock and sleeping, for every program.
#include <cstdint>

#include "common/clock.h"

namespace kestrine {

class SystemClock : public Clock {
 public:
  DateTime Now() override;  // local wall time
  int64_t MonotonicMs() override;
  void Sleep(int ms) override;
};

}  // namespace kestrine
