#pragma once
// The wall clock and the sleeping of the lock's waits, for the program itself; tests give
// a clock of their own.
#include "common/clock.h"

namespace kestrine::admin {

class SystemClock : public Clock {
 public:
  DateTime Now() override;
  int64_t MonotonicMs() override;
  void Sleep(int ms) override;
};

}  // namespace kestrine::admin
