/*
 * Keeps virtual time in nowMs_ and moves it only through Advance, which then runs the timers that
 * are due. Wait picks the earliest of the timeout, the next timer and the next input step, jumps
 * there, and runs at most one input step. Sources are held by pointer, so they must outlive their
 * use by the clock.
 */
#include "tests/support/virtual_clock.h"

#include <algorithm>
#include <ctime>

namespace kestrine::testing {

void ScriptedSource::AddStep(int64_t delayMs, std::function<void()> action) {
  steps_.push_back({delayMs, std::move(action)});
}

VirtualClock::VirtualClock(DateTime start) : start_(start) {}

DateTime VirtualClock::Now() {
  std::tm tm{};
  tm.tm_year = start_.year - 1900;
  tm.tm_mon = start_.month - 1;
  tm.tm_mday = start_.day;
  tm.tm_hour = start_.hour;
  tm.tm_min = start_.minute;
  tm.tm_sec = start_.second;
  // Carries the fraction into seconds: a start at 600,000,000 ns plus 1,500 ms gives 1,100,000,000
  // ns here, so 1 + 1 seconds are added and 100,000,000 ns remain.
  int64_t totalNs = static_cast<int64_t>(start_.nanosecond) + (nowMs_ % 1000) * 1'000'000;
  tm.tm_sec += static_cast<int>(nowMs_ / 1000 + totalNs / 1'000'000'000);
  timegm(&tm);  // normalises the fields
  DateTime now;
  now.year = tm.tm_year + 1900;
  now.month = tm.tm_mon + 1;
  now.day = tm.tm_mday;
  now.hour = tm.tm_hour;
  now.minute = tm.tm_min;
  now.second = tm.tm_sec;
  now.nanosecond = static_cast<int>(totalNs % 1'000'000'000);
  return now;
}

void VirtualClock::Advance(int64_t ms) {
  if (ms <= 0) return;
  nowMs_ += ms;
  FireTimers();
}

void VirtualClock::At(int64_t ms, std::function<void()> action) {
  timers_.push_back({ms, std::move(action)});
  FireTimers();
}

void VirtualClock::FireTimers() {
  for (bool fired = true; fired;) {
    fired = false;
    for (std::size_t i = 0; i < timers_.size(); ++i) {
      if (timers_[i].atMs <= nowMs_) {
        auto action = std::move(timers_[i].action);
        // Removed before it runs, because the action may call At or Advance and re-enter this
        // function. The scan then restarts, as the indexes may have changed.
        timers_.erase(timers_.begin() + static_cast<std::ptrdiff_t>(i));
        action();
        fired = true;
        break;
      }
    }
  }
}

void VirtualClock::Wait(unsigned what, int timeoutMs) {
  ++waitCount_;
  std::vector<ScriptedSource*> relevant;
  for (ScriptedSource* source : sources_) {
    // Input already waiting ends the wait with no time passed.
    if ((source->Kinds() & what) != 0 && source->Ready()) return;
  }
  for (ScriptedSource* source : sources_) {
    if ((source->ReleaseKinds() & what) != 0) relevant.push_back(source);
  }
  // The step due soonest, if it comes within the timeout.
  ScriptedSource* next = nullptr;
  for (ScriptedSource* source : relevant) {
    if (!source->HasSteps()) continue;
    // On equal delays the source added first wins.
    if (next == nullptr || source->steps_.front().delayMs < next->steps_.front().delayMs) next = source;
  }
  int64_t step = timeoutMs < 0 ? 0 : timeoutMs;
  int64_t nextTimer = -1;
  for (const Timer& timer : timers_) {
    if (nextTimer < 0 || timer.atMs < nextTimer) nextTimer = timer.atMs;
  }
  if (next != nullptr && next->steps_.front().delayMs <= step) step = next->steps_.front().delayMs;
  // A timer due sooner cuts the wait short: with a key due in 50 ms and a timer in 20, step
  // becomes 20, no key is released, and the key has 30 ms left.
  if (nextTimer >= 0 && nextTimer - nowMs_ < step) {
    step = std::max<int64_t>(0, nextTimer - nowMs_);
    next = nullptr;
  }
  for (ScriptedSource* source : relevant) {
    // Only the front step counts down, so each delay runs from the release of the step before it.
    if (source->HasSteps()) source->steps_.front().delayMs -= step;
  }
  totalWaitedMs_ += step;
  Advance(step);
  // Checked again because a timer run by Advance may have changed the steps.
  if (next != nullptr && next->HasSteps() && next->steps_.front().delayMs <= 0) {
    auto action = std::move(next->steps_.front().action);
    next->steps_.pop_front();
    action();
  }
}

}  // namespace kestrine::testing
