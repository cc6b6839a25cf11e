/*
 * Opens the caller's port and decides whether the call can go on. Local mode or a present carrier
 * returns Ready at once; otherwise the local screen reports the missing carrier. Where takeover is
 * allowed, a timed key wait then settles between NoCarrier and TakenLocally.
 */
#include "door/terminal/caller_line.h"

#include <string>


namespace kestrine::terminal {
namespace {

// Each ring keeps one slot free to tell full from empty, so 1000 slots hold 999 bytes.
constexpr int kQueueSize = 1000;

// A key within the time, waiting in the system for it.
bool SysopKeyWithin(LocalConsole& console, Waiter& waiter, Clock& clock, int ms) {
  // Fixed once, so that a wait that ends early without a key does not lengthen the total.
  int64_t deadline = clock.MonotonicMs() + ms;
  for (;;) {
    if (console.KeyWaiting()) return true;
    int64_t remaining = deadline - clock.MonotonicMs();
    if (remaining <= 0) return false;
    waiter.Wait(kWaitKeyboard, static_cast<int>(remaining));
  }
}

}  // namespace

int ComNumberForPortLine(std::string_view portLine) {
  for (int com = 2; com <= 4; ++com) {
    // The space counts: "COM 3" gives 3, while "COM3" falls through to 1.
    if (portLine == "COM " + std::to_string(com)) return com;
  }
  return 1;
}

CallerLine OpenCallerLine(ComPort& port, LocalConsole& console, Waiter& waiter, Clock& clock,
                          std::string_view portLine, unsigned speed, bool localMode, bool takeoverAllowed,
                          const std::function<void(const std::string&)>& openFailed) {
  CallerLine line;
  int comNumber = ComNumberForPortLine(portLine);
  port.SetCtsFlow(true);
  // Must come before OpenPort, because allocating closes a port that is already open.
  port.AllocateQueues(kQueueSize, kQueueSize);
  line.opened = port.OpenPort(comNumber, speed);
  if (!line.opened) {
    line.openError = port.device().OpenError();
    if (openFailed) openFailed(line.openError);
    console.LocalWrite("Error in Opening Port", true);
  }
  // A port that did not open has no carrier, so a remote call goes the no-carrier way.
  if (localMode || port.CarrierPresent()) return line;

  console.ClearLocalScreen();
  console.SetLocalColour(Colour::Green, Colour::Black);
  console.LocalWrite(">>>>>>>>>>>>>>>         Carrier NOT detected        <<<<<<<<<<<<<<< ", true);
  // Stands for both returns below unless a key arrives in time.
  line.outcome = LineOutcome::NoCarrier;
  if (!takeoverAllowed) return line;
  console.SetLocalColour(Colour::Red, Colour::Black);
  console.LocalWrite("", true);
  console.LocalWrite("", true);
  console.LocalWrite("SYSOP :-> To Use Locally through your bbs PRESS ANY KEY NOW!  <<<<<< ", true);
  if (SysopKeyWithin(console, waiter, clock, kSysopTakeoverMs)) line.outcome = LineOutcome::TakenLocally;
  return line;
}

}  // namespace kestrine::terminal
