#pragma once
// The seam between the door and the machine: the clock (common/clock.h), waits, the sysop's
// keyboard and screen.
// Real implementations sit on Linux (host_terminal.h); tests use virtual ones
// (tests/support) whose waits advance time at once.
#include <cstdint>
#include <functional>
#include <string_view>

#include "common/clock.h"
#include "door/terminal/key_codes.h"

namespace kestrine::terminal {

// What a wait wakes for.
enum WaitFor : unsigned {
  kWaitKeyboard = 1u,    // a local key
  kWaitLineInput = 2u,   // a byte (or a hang-up) on the caller's line
  kWaitLineOutput = 4u,  // room to send on the caller's line
  kWaitHangup = 8u,      // a hang-up signal (a wait for the line's input wakes for it too)
};

class Waiter {
 public:
  virtual ~Waiter() = default;
  // Blocks in the system until one of the sources may be ready or timeoutMs has passed.
  // Waking early is allowed; callers look again and wait again.
  virtual void Wait(unsigned what, int timeoutMs) = 0;
};

// The sysop's keys the way the PC keyboard gives them: one byte per key; an extended key
// (function or cursor key) as 0 followed, on the next read, by its scan code.
class Keyboard {
 public:
  virtual ~Keyboard() = default;
  virtual bool KeyWaiting() = 0;
  virtual uint8_t ReadKey() = 0;  // only called when KeyWaiting() said yes
  virtual void Flush() = 0;
  // No key will ever come again (the sysop's terminal has closed).
  virtual bool Ended() { return false; }
};

// The size of a terminal in cells.
struct DisplaySize {
  int columns = 80, rows = 25;
  friend bool operator==(const DisplaySize&, const DisplaySize&) = default;
};

// The sysop's terminal. It only ever receives what the door's renderer composes.
class HostDisplay {
 public:
  virtual ~HostDisplay() = default;
  virtual void Write(std::string_view bytes) = 0;
  // The terminal's size now; a terminal that cannot tell is taken as 80 by 25.
  virtual DisplaySize Size() { return {}; }
  // Whether the terminal has been resized since this was last asked: what it shows is then
  // not known any more.
  virtual bool TakeResized() { return false; }

  // What draws the screen, run by a wait that a resize woke, so the terminal is drawn again
  // at once rather than at the next output.
  void SetRedraw(std::function<void()> redraw) { redraw_ = std::move(redraw); }
  void Redraw() {
    if (redraw_) redraw_();
  }

 private:
  std::function<void()> redraw_;
};

}  // namespace kestrine::terminal
