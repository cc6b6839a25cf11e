#pragma once
// The real platform on Linux: the system clock, the sysop's terminal (raw keyboard, drawn
// screen), and waits that block in poll() on the keyboard and the caller's line.
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include <termios.h>

#include "common/system_clock.h"
#include "door/terminal/key_decoder.h"
#include "door/terminal/platform.h"

namespace kestrine::terminal {

using SystemClock = kestrine::SystemClock;

// Owns the settings of the sysop's terminal while the door runs. When the input is a
// terminal it is put in raw mode (no echo, no line editing, no signal keys, no flow
// control, eight bits); when the output is one, the alternate screen is used. Restore puts
// everything back; the destructor and a handler for fatal signals call it too, so every way
// out leaves the sysop's terminal as it was found.
class HostTerminal {
 public:
  struct Options {
    int inputFd = 0;
    int outputFd = 1;
    bool alternateScreen = true;
    bool restoreOnFatalSignal = true;
  };
  HostTerminal() : HostTerminal(Options{}) {}
  explicit HostTerminal(const Options& options);
  ~HostTerminal();
  HostTerminal(const HostTerminal&) = delete;
  HostTerminal& operator=(const HostTerminal&) = delete;

  bool inputIsTerminal() const { return inputIsTerminal_; }
  bool outputIsTerminal() const { return outputIsTerminal_; }
  int inputFd() const { return options_.inputFd; }
  int outputFd() const { return options_.outputFd; }
  // Puts the terminal back as it was found. Safe to call more than once.
  void Restore();

 private:
  Options options_;
  bool inputIsTerminal_ = false;
  bool outputIsTerminal_ = false;
  bool rawApplied_ = false;
  bool alternateApplied_ = false;
  bool leaveMainScreen_ = false;
  bool signalsInstalled_ = false;
  termios saved_{};
};

// Writes everything it is given to a descriptor, across short writes and interruptions.
// After an error that will not pass (the terminal gone) it writes nothing more. When it
// watches the size, SIGWINCH marks a resize; its handler only writes to a pipe, which the
// waits poll (ResizeFd).
class FdDisplay : public HostDisplay {
 public:
  explicit FdDisplay(int fd, bool watchSize = false);
  void Write(std::string_view bytes) override;
  DisplaySize Size() override;
  bool TakeResized() override;

  // The descriptor that turns readable on a resize, or -1.
  int ResizeFd() const { return resizeFd_; }
  // Takes the resize a wait saw, so its pipe is empty again and TakeResized reports it.
  void NoteResize();

 private:
  int fd_;
  int resizeFd_ = -1;
  bool resized_ = false;
};

// The sysop's keys from a terminal, decoded into PC keys. When the input is no terminal,
// or once it has ended, there are no keys.
class HostKeyboard : public Keyboard {
 public:
  HostKeyboard(int fd, bool isTerminal, Clock& clock);
  bool KeyWaiting() override;
  uint8_t ReadKey() override;
  void Flush() override;
  bool Ended() override { return ended_; }

  // The descriptor a wait polls for keys, or -1.
  int PollFd() const { return ended_ ? -1 : fd_; }
  // Keys decoded and not yet taken.
  bool HasDecodedKey() const { return decoder_.HasKey(); }
  // When a pending Escape settles (monotonic ms), if one is pending.
  std::optional<int64_t> EscapeDeadline() const { return decoder_.Deadline(); }
  bool ended() const { return ended_; }

 private:
  void Pump();
  int fd_;
  bool ended_;
  Clock& clock_;
  KeyDecoder decoder_;
};

// Blocks in poll() on the keyboard and on the caller's line until one may be ready.
class PollWaiter : public Waiter {
 public:
  // A display given is redrawn whole by the wait that a resize wakes.
  PollWaiter(Clock& clock, HostKeyboard* keyboard, FdDisplay* display = nullptr)
      : clock_(clock), keyboard_(keyboard), display_(display) {}
  // The caller's line descriptor, asked at every wait (-1 or unset: no line).
  void SetLineFd(std::function<int()> lineFd) { lineFd_ = std::move(lineFd); }
  void Wait(unsigned what, int timeoutMs) override;

 private:
  Clock& clock_;
  HostKeyboard* keyboard_;
  FdDisplay* display_;
  std::function<int()> lineFd_;
};

// Everything main needs of the machine, on standard input and output.
struct HostPlatform {
  HostPlatform() : HostPlatform(HostTerminal::Options{}) {}
  explicit HostPlatform(const HostTerminal::Options& options);
  // The sysop's screen, or null when the output is no terminal.
  HostDisplay* display() { return terminal.outputIsTerminal() ? &screen : nullptr; }
  void Restore() { terminal.Restore(); }

  SystemClock clock;
  HostTerminal terminal;
  HostKeyboard keyboard;
  FdDisplay screen;
  PollWaiter waiter;
};

}  // namespace kestrine::terminal
