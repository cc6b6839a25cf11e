#include "door/terminal/terminal.h"

namespace kestrine::terminal {

Terminal::Terminal(LocalConsole& console, ComPort& port, Clock& clock, Waiter& waiter)
    : console_(console), port_(port), clock_(clock), waiter_(waiter) {
  console_.SetBeforeWait([this] { port_.Flush(); });
}

Terminal::~Terminal() { console_.SetBeforeWait(nullptr); }

}  // namespace kestrine::terminal
