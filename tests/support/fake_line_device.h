#pragma once
// The caller's line in a test: it captures every byte the caller receives and hands the
// door the caller's bytes as the script releases them.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "door/terminal/line_device.h"
#include "tests/support/virtual_clock.h"

namespace kestrine::testing {

class FakeLineDevice : public terminal::LineDevice, public ScriptedSource {
 public:
  explicit FakeLineDevice(VirtualClock& clock) { clock.AddSource(*this); }

  bool Open(int comNumber, unsigned speed) override;
  void Close() override;
  std::size_t Read(uint8_t* buffer, std::size_t capacity) override;
  std::size_t Write(const uint8_t* bytes, std::size_t count) override;
  std::size_t OutputPending() override { return outputPending; }
  bool CarrierDetect() override { return carrier; }
  bool ClearToSend() override { return clearToSend; }
  bool HungUp() override { return hungUp; }
  int PollFd() const override { return -1; }
  std::string OpenError() const override { return openSucceeds ? "" : "fake line: it does not open"; }

  bool Ready() override { return !incoming_.empty() || hungUp; }
  unsigned Kinds() const override { return terminal::kWaitLineInput; }

  // The caller's bytes, at the door's next idle wait on the line that has lasted delayMs.
  void Send(std::string_view bytes, int64_t delayMs = 0);
  // The caller's bytes, there at once.
  void SendNow(std::string_view bytes);
  // The caller hangs up after delayMs of idle waiting.
  void HangUpAfter(int64_t delayMs);

  // Everything the caller has received.
  std::string sent;
  bool carrier = true;
  bool clearToSend = true;
  bool hungUp = false;
  bool openSucceeds = true;
  bool isOpen = false;
  int openCount = 0, closeCount = 0;
  int openedCom = 0;
  unsigned openedSpeed = 0;
  std::size_t writeLimit = static_cast<std::size_t>(-1);  // bytes taken per Write
  std::size_t outputPending = 0;  // what the system still holds for the device
  int writeCount = 0;             // Write calls, whatever they took

 private:
  std::deque<uint8_t> incoming_;
};

}  // namespace kestrine::testing
