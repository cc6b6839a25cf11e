/*
 * Ties the console's and the port's waits together, so that neither waits while the other still
 * holds output.
 */
#include "door/terminal/terminal.h"

namespace kestrine::terminal {

Terminal::Terminal(LocalConsole& console, ComPort& port, Clock& clock, Waiter& waiter)
    : console_(console), port_(port), clock_(clock), waiter_(waiter) {
  console_.SetBeforeWait([this] { port_.Flush(); });
  port_.SetBeforeWait([this] { console_.Present(); });
}

// The hooks capture this, so they must not outlive it.
Terminal::~Terminal() {
  console_.SetBeforeWait(nullptr);
  port_.SetBeforeWait(nullptr);
}

void Terminal::BeforeWait() {
  port_.Flush();
  console_.Present();
}

}  // namespace kestrine::terminal
