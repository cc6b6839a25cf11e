#include "common/wait_alarm.h"

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

// Older C libraries name the thread's field only through the union.
#ifndef sigev_notify_thread_id
#define sigev_notify_thread_id _sigev_un._tid
#endif

namespace kestrine {

namespace {

constexpr int kAlarmSignal = SIGALRM;
constexpr long kRepeatNs = 1'000'000;

int64_t MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

void NothingToDo(int) {}

// The handler is the process's, the waits may be several threads': the first to wait installs
// it and the last to finish puts the previous one back.
std::mutex handlerMutex;
int handlerUsers = 0;
struct sigaction previousHandler {};

void UseHandler() {
  std::lock_guard<std::mutex> guard(handlerMutex);
  if (handlerUsers++ > 0) return;
  struct sigaction action {};
  action.sa_handler = NothingToDo;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: the blocked call must return
  sigaction(kAlarmSignal, &action, &previousHandler);
}

void LeaveHandler() {
  std::lock_guard<std::mutex> guard(handlerMutex);
  if (--handlerUsers > 0) return;
  sigaction(kAlarmSignal, &previousHandler, nullptr);
}

}  // namespace

WaitAlarm::WaitAlarm(int ms) {
  deadlineNs_ = MonotonicNs() + static_cast<int64_t>(ms) * 1'000'000;
  UseHandler();
  sigset_t alarmOnly;
  sigemptyset(&alarmOnly);
  sigaddset(&alarmOnly, kAlarmSignal);
  pthread_sigmask(SIG_UNBLOCK, &alarmOnly, &oldMask_);
  sigevent event{};
  event.sigev_notify = SIGEV_THREAD_ID;
  event.sigev_signo = kAlarmSignal;
  event.sigev_notify_thread_id = static_cast<pid_t>(syscall(SYS_gettid));
  if (timer_create(CLOCK_MONOTONIC, &event, &timer_) == 0) {
    itimerspec when{};
    const int64_t firstNs = ms > 0 ? static_cast<int64_t>(ms) * 1'000'000 : 1;
    when.it_value = {static_cast<time_t>(firstNs / 1'000'000'000), static_cast<long>(firstNs % 1'000'000'000)};
    when.it_interval = {0, kRepeatNs};
    if (timer_settime(timer_, 0, &when, nullptr) == 0) {
      armed_ = true;
      return;
    }
    const int error = errno;
    timer_delete(timer_);
    errno = error;
  }
  const int error = errno;
  pthread_sigmask(SIG_SETMASK, &oldMask_, nullptr);
  LeaveHandler();
  errno = error;
}

WaitAlarm::~WaitAlarm() {
  if (!armed_) return;
  const int error = errno;
  // Deleted first: a signal it sent meanwhile is taken by the handler that does nothing before
  // the previous one is back.
  timer_delete(timer_);
  pthread_sigmask(SIG_SETMASK, &oldMask_, nullptr);
  LeaveHandler();
  errno = error;
}

bool WaitAlarm::Passed() const { return MonotonicNs() >= deadlineNs_; }

}  // namespace kestrine
