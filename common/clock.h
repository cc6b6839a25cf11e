#pragma once
// Time as the programs see it, behind an interface so that tests run on a virtual clock.
#include <cstdint>

namespace kestrine {

// A wall-clock reading with the full resolution the system gives.
struct DateTime {
  int year = 2000, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
  int nanosecond = 0;
  int Hundredths() const { return nanosecond / 10'000'000; }
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime Now() = 0;
  // Milliseconds on a clock that never jumps; all deadlines and delays are measured on it.
  virtual int64_t MonotonicMs() = 0;
  virtual void Sleep(int ms) = 0;
};

}  // namespace kestrine
