/*
 * Takes wall time and elapsed time from two separate system clocks, so setting the wall clock does
 * not disturb intervals measured with MonotonicMs.
 */
#include "common/system_clock.h"

#include <algorithm>
#include <cerrno>
#include <ctime>

namespace kestrine {

DateTime SystemClock::Now() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  std::tm tm{};
  localtime_r(&ts.tv_sec, &tm);
  DateTime now;
  now.year = tm.tm_year + 1900;
  now.month = tm.tm_mon + 1;
  now.day = tm.tm_mday;
  now.hour = tm.tm_hour;
  now.minute = tm.tm_min;
  now.second = std::min(tm.tm_sec, 59);  // a leap second reads as the one before
  now.nanosecond = static_cast<int>(ts.tv_nsec);
  return now;
}

int64_t SystemClock::MonotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

void SystemClock::Sleep(int ms) {
  if (ms <= 0) return;
  // 1500 ms becomes 1 s and 500,000,000 ns, since nanosleep refuses a nanosecond part of a full
  // second.
  timespec request{ms / 1000, static_cast<long>(ms % 1000) * 1'000'000};
  // Receives the time not yet slept, so a signal resumes the wait instead of restarting it.
  timespec remaining{};
  while (nanosleep(&request, &remaining) != 0 && errno == EINTR) request = remaining;
}

}  // namespace kestrine
