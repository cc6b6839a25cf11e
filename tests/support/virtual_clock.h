#pragma once
// A clock whose waits advance time at once, and input sources scripted against it: the
// door's whole flows run in a test in no real time.
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "door/terminal/platform.h"

namespace kestrine::testing {

// Something a test scripts: steps released one by one while the door waits idle for it.
// A step's delay counts only the time the door spends waiting for that kind of input.
class ScriptedSource {
 public:
  virtual ~ScriptedSource() = default;
  virtual bool Ready() = 0;        // something can be taken now
  virtual unsigned Kinds() const = 0;  // the WaitFor bits this source answers
  // The waits during which the script's next step may come (by default those it answers).
  virtual unsigned ReleaseKinds() const { return Kinds(); }
  void AddStep(int64_t delayMs, std::function<void()> action);
  bool HasSteps() const { return !steps_.empty(); }

 private:
  friend class VirtualClock;
  struct Step {
    int64_t delayMs;
    std::function<void()> action;
  };
  std::deque<Step> steps_;
};

class VirtualClock : public Clock, public terminal::Waiter {
 public:
  explicit VirtualClock(DateTime start = {2026, 12, 22, 14, 0, 0, 0});

  DateTime Now() override;
  int64_t MonotonicMs() override { return nowMs_; }
  void Sleep(int ms) override { Advance(ms); }
  void Wait(unsigned what, int timeoutMs) override;

  void Advance(int64_t ms);
  void AddSource(ScriptedSource& source) { sources_.push_back(&source); }
  // Runs action once the given virtual time (ms since start) is reached by any wait or sleep.
  void At(int64_t ms, std::function<void()> action);

  int64_t waitCount() const { return waitCount_; }
  int64_t totalWaitedMs() const { return totalWaitedMs_; }

 private:
  void FireTimers();
  DateTime start_;
  int64_t nowMs_ = 0;
  int64_t waitCount_ = 0;
  int64_t totalWaitedMs_ = 0;
  std::vector<ScriptedSource*> sources_;
  struct Timer {
    int64_t atMs;
    std::function<void()> action;
  };
  std::vector<Timer> timers_;
};

}  // namespace kestrine::testing
