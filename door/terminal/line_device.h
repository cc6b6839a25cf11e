#pragma once
// The caller's line as the system gives it: a serial device or a pseudo-terminal. ComPort
// builds the door's queues and flow control on top of it.
#include <cstddef>
#include <cstdint>
#include <string>

namespace kestrine::terminal {

class LineDevice {
 public:
  virtual ~LineDevice() = default;
  // Opens COM n (1 to 4) raw, 8 data bits, no parity, 1 stop bit, at the given speed.
  // False when the device cannot be used; nothing is changed then.
  [[nodiscard]] virtual bool Open(int comNumber, unsigned speed) = 0;
  // Puts back the settings found at open, DTR left on. Harmless when not open.
  virtual void Close() = 0;
  // Bytes that have arrived; never blocks.
  [[nodiscard]] virtual std::size_t Read(uint8_t* buffer, std::size_t capacity) = 0;
  // Hands bytes to the system; never blocks; may take fewer than offered.
  [[nodiscard]] virtual std::size_t Write(const uint8_t* bytes, std::size_t count) = 0;
  // Bytes the system still holds for the device (0 where it cannot tell).
  virtual std::size_t OutputPending() = 0;
  virtual bool CarrierDetect() = 0;
  virtual bool ClearToSend() = 0;
  // The far side has gone for good (hang-up, end of file, EIO, a hang-up signal).
  virtual bool HungUp() = 0;
  // The descriptor a wait polls, or -1.
  virtual int PollFd() const = 0;
  // After an Open that failed: the device and why, for the sysop's log.
  virtual std::string OpenError() const { return {}; }
};

}  // namespace kestrine::terminal
