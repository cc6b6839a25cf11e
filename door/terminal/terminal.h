#pragma once
// What every screen of the door talks through: the dual writer (caller and local screen) and
// key and line input. What watches the call while a key is awaited is told to it from above
// (key_wait_watch.h).
#include <cstdint>
#include <string>
#include <string_view>

#include "door/terminal/com_port.h"
#include "door/terminal/console.h"
#include "door/terminal/key_wait_watch.h"
#include "door/terminal/platform.h"

namespace kestrine::terminal {

class Terminal {
 public:
  Terminal(LocalConsole& console, ComPort& port, Clock& clock, Waiter& waiter);
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Local mode: no caller's line; the console is both ends of the call.
  bool localMode() const { return localMode_; }
  void SetLocalMode(bool local) { localMode_ = local; }
  // Without a colour monitor the writer sends red that carries a further parameter as black.
  void SetColourMonitor(bool colour) { colourMonitor_ = colour; }
  // Whether the key GetKey returned last was one of the sysop's extended keys.
  bool LastKeyWasExtended() const { return extendedKey_; }
  // What watches the call during key waits; none until one is set.
  void SetWatch(KeyWaitWatch* watch) { watch_ = watch; }

  // Writer.
  void WriteText(std::string_view text);
  void MoveCursor(int column, int row);
  // MoveCursor, then WriteText.
  void WriteAt(int column, int row, std::string_view text);
  // Output still held for the line goes out now: before a step that may take a while
  // without waiting for the line (a save, the lock). Every wait does it anyway.
  void Flush() { port_.Flush(); }
  // Everything held goes out, to the line and to the sysop's terminal: before a wait of the
  // caller's own making.
  void BeforeWait();
  // Off: a text never waits for a line that the caller's side holds (or takes nothing of); one
  // that finds no room in the queue reaches the sysop's screen alone. For what must not put
  // off what follows it: the watch's turns in a key wait (always), the call's farewell.
  void SetWaitsForAHeldLine(bool waits) { waitsForAHeldLine_ = waits; }

  // Input.
  uint8_t GetKey();
  // After an escape from the caller: the two keys of an arrow's sequence ("[" and a letter)
  // read and whatever else came with them thrown away. The last key read, the letter.
  uint8_t ReadArrowLetter();
  std::string ReadLine(int maxLength);

  LocalConsole& console() { return console_; }
  ComPort& port() { return port_; }
  Clock& clock() { return clock_; }
  Waiter& waiter() { return waiter_; }

 private:
  uint8_t TakeLocalKey();

  LocalConsole& console_;
  ComPort& port_;
  Clock& clock_;
  Waiter& waiter_;
  KeyWaitWatch* watch_ = nullptr;
  bool localMode_ = false;
  bool colourMonitor_ = true;
  bool extendedKey_ = false;
  bool waitsForAHeldLine_ = true;
  std::size_t clearMatched_ = 0;  // how much of a clear-screen sequence the last text ended with
};

}  // namespace kestrine::terminal
