#pragma once
// A line with nobody on it: for a local game whose configured port is the sysop's own
// terminal, so that the port's reads never take the sysop's keys.
#include "door/terminal/hangup_signals.h"
#include "door/terminal/line_device.h"

namespace kestrine::terminal {

class NullLineDevice : public LineDevice {
 public:
  [[nodiscard]] bool Open(int, unsigned) override { return true; }
  void Close() override {}
  [[nodiscard]] std::size_t Read(uint8_t*, std::size_t) override { return 0; }
  [[nodiscard]] std::size_t Write(const uint8_t*, std::size_t count) override { return count; }
  std::size_t OutputPending() override { return 0; }
  bool CarrierDetect() override { return true; }
  bool ClearToSend() override { return true; }
  // Nobody can hang up; a hang-up signal still ends the call.
  bool HungUp() override { return HangupSignalled(); }
  int PollFd() const override { return -1; }
};

}  // namespace kestrine::terminal
