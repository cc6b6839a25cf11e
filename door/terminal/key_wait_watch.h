#pragma once
// What watches the call while the door waits for a key. GetKey tells it when a wait begins,
// lets it look at the call once a turn (before each wait, and at least once a second), hands
// it every key the sysop types at the console, and asks it whether a key only answered its
// warning. It may end the call (RequestEndCall). What it writes in its turn never waits for
// a line that the caller's side holds (Terminal::SetWaitsForAHeldLine). The terminal knows no
// more of it.
#include <cstdint>

namespace kestrine::terminal {

class KeyWaitWatch {
 public:
  virtual ~KeyWaitWatch() = default;
  virtual void WaitBegins() = 0;
  virtual void Turn() = 0;
  // Milliseconds until the next turn is due.
  virtual int MsToNextTurn() = 0;
  // A key from the console (an extended key by its scan code); the key GetKey gives for it,
  // 0 for none.
  virtual uint8_t SysopKey(uint8_t key, bool extended) = 0;
  // Whether the key just read only answered a warning the watch showed, which it then takes
  // down; the line reader reads the next key instead.
  virtual bool KeyAnsweredWarning() = 0;
};

}  // namespace kestrine::terminal
