#include "door/terminal/terminal.h"

namespace kestrine::terminal {

Terminal::Terminal(LocalConsole& console, ComPort& port, Clock& clock, Waiter& waiter)
    : console_(console), port_(port), clock_(clock), waiter_(waiter) {}

}  // namespace kestrine::terminal
