#pragma once
// A bound on a blocking system call of this thread, for the locks that have no timed wait
// (flock, F_OFD_SETLKW): from the deadline on, a timer of the thread's own sends it SIGALRM,
// whose handler does nothing and is installed without SA_RESTART, so the call returns EINTR.
// The timer fires again every millisecond after the deadline, so a signal that came just
// before the call began is never the only one. The previous handler and the thread's signal
// mask are put back, and the timer deleted, when the alarm goes.
//
// A timer signal rather than a thread that blocks while the caller waits on a timed
// condition: a thread still blocked when the caller gives up would take the lock later, on a
// descriptor that may be closed by then, and the door never starts threads of its own. Other
// signals (a hang-up) interrupt the call as well; the caller tells them apart with Passed().
#include <ctime>
#include <csignal>
#include <cstdint>

namespace kestrine {

class WaitAlarm {
 public:
  explicit WaitAlarm(int ms);
  ~WaitAlarm();
  WaitAlarm(const WaitAlarm&) = delete;
  WaitAlarm& operator=(const WaitAlarm&) = delete;

  // False when the timer could not be made (then nothing was changed); errno says why.
  bool armed() const { return armed_; }
  // Whether the deadline has come.
  bool Passed() const;

 private:
  bool armed_ = false;
  int64_t deadlineNs_ = 0;
  timer_t timer_{};
  sigset_t oldMask_{};
};

}  // namespace kestrine
