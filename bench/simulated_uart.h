#pragma once
// A serial port without the serial port: a UART whose transmit buffer (one holding register,
// or a 16-byte FIFO) drains at the line's rate on the real steady clock, fed, as on Linux,
// from the system's transmit buffer (4 KiB) that the door writes to, so that the door's
// writer can be timed against what the wire itself needs. Nothing ever arrives.
#include <chrono>
#include <cstddef>
#include <cstdint>

#include "common/clock.h"
#include "door/terminal/line_device.h"
#include "door/terminal/platform.h"

namespace kestrine::bench {

class SimulatedUart : public terminal::LineDevice {
 public:
  using Time = std::chrono::steady_clock::time_point;

  explicit SimulatedUart(std::size_t bufferBytes) : capacity_(bufferBytes) {}

  bool Open(int comNumber, unsigned speed) override;
  void Close() override {}
  std::size_t Read(uint8_t*, std::size_t) override { return 0; }
  // Takes what fits in the system's buffer now.
  std::size_t Write(const uint8_t* bytes, std::size_t count) override;
  std::size_t OutputPending() override;
  bool CarrierDetect() override { return true; }
  bool ClearToSend() override { return true; }
  bool HungUp() override { return false; }
  int PollFd() const override { return -1; }

  // When the buffer will next have room, as a poll for output on a real port would wake.
  Time RoomAt() const;
  // When the last byte taken has left the wire.
  Time IdleAt() const { return idleAt_; }
  std::size_t bytesTaken() const { return taken_; }

 private:
  static constexpr std::size_t kSystemBuffer = 4096;
  // Everything written that has not left the wire: the system's buffer and the UART's.
  std::size_t Undrained() const;

  std::size_t capacity_;
  std::chrono::nanoseconds byteTime_{};  // ten bits: start, eight data, stop
  Time idleAt_{};
  std::size_t taken_ = 0;
};

// The machine's clock, except that the time of day stands still, so that every shuffle
// deals the same cards and every run sends the same bytes.
class SteadyBenchClock : public Clock {
 public:
  DateTime Now() override;
  int64_t MonotonicMs() override;
  void Sleep(int ms) override;
};

// Sleeps out each wait, but wakes as soon as the UART has room when that is awaited.
class UartWaiter : public terminal::Waiter {
 public:
  explicit UartWaiter(const SimulatedUart& uart) : uart_(uart) {}
  void Wait(unsigned what, int timeoutMs) override;

 private:
  const SimulatedUart& uart_;
};

// The sysop's keyboard of an unattended node.
class NoKeys : public terminal::Keyboard {
 public:
  bool KeyWaiting() override { return false; }
  uint8_t ReadKey() override { return 0; }
  void Flush() override {}
};

}  // namespace kestrine::bench
