#pragma once
// The caller's line on Linux: a serial device or a pseudo-terminal driven through termios and
// poll. COM n is the file "comN" in the door's current directory when there is one (a sysop's
// link to the real device, or to /dev/tty when the BBS runs the door on a pseudo-terminal),
// otherwise /dev/ttyS0 to /dev/ttyS3.
#include <termios.h>

#include <string>

#include "common/unique_fd.h"
#include "door/terminal/line_device.h"

namespace kestrine::terminal {

// The device path for COM n (1 to 4).
std::string DevicePathFor(int comNumber);

// The termios speed for a line speed: the fastest standard rate not above it.
speed_t TermiosSpeedFor(unsigned lineSpeed);

// Whether COM n's device is the terminal behind fd (a BBS that runs the door on its own
// pseudo-terminal and a sysop who linked comN to /dev/tty).
bool LineIsTerminalOf(int comNumber, int fd);

class TtyLineDevice : public LineDevice {
 public:
  TtyLineDevice() = default;
  ~TtyLineDevice() override;
  TtyLineDevice(const TtyLineDevice&) = delete;
  TtyLineDevice& operator=(const TtyLineDevice&) = delete;

  // Opens the device for COM n, which must be a terminal, and sets it raw 8N1 at the speed.
  [[nodiscard]] bool Open(int comNumber, unsigned speed) override;
  void Close() override;
  [[nodiscard]] std::size_t Read(uint8_t* buffer, std::size_t capacity) override;
  [[nodiscard]] std::size_t Write(const uint8_t* bytes, std::size_t count) override;
  std::size_t OutputPending() override;
  // Data carrier detect on a device with modem lines; elsewhere present until a hang-up.
  bool CarrierDetect() override;
  bool ClearToSend() override;
  bool HungUp() override;
  int PollFd() const override { return fd_.get(); }
  std::string OpenError() const override { return openError_; }

  bool isOpen() const { return static_cast<bool>(fd_); }
  // The open line is the terminal on fd (the door's own standard input, say, when the BBS
  // runs it on a pseudo-terminal): then nothing else may read from that terminal.
  bool IsSameTerminal(int fd) const;
  bool hasModemLines() const { return hasModemLines_; }

 private:
  UniqueFd fd_;
  bool hasModemLines_ = false;
  bool hungUp_ = false;
  bool answeredAtLastRead_ = false;  // the last read found the line still there
  termios saved_{};
  std::string openError_;
};

}  // namespace kestrine::terminal
