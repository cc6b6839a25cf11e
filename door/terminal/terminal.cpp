#include "door/terminal/terminal.h"

namespace kestrine::terminal {

Terminal::Terminal(LocalConsole& console, ComPort& port, Clock& clock, Waiter& waiter)
    : console_(console), port_(port), clock_(clock), waiter_(waiter) {
  const DateTime now = clock_.Now();
  callStartMs_ = clock_.MonotonicMs();
  callStartSecondOfDay_ = now.hour * 3600 + now.minute * 60 + now.second;
}

}  // namespace kestrine::terminal
