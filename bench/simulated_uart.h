#pragma once
// A serial port without the serial port: a UART whose transmit buffer (one holding register,
// or a 16-byte FIFO) drains at the line's rate on the real steady clock, fed, as on Linux,
// from the system's transmit buffer (4 KiB) that the door writes to, so that the door's
// writer can be timed against what the wire itself needs. Nothing arrives unless a caller
// is given: one who reads at the line's speed and answers each prompt once it, and all the
// door sent with it, has left the wire, each key taking a byte's time back.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "bench/prompt_answer.h"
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
  // The caller's keys that have arrived by now.
  std::size_t Read(uint8_t* buffer, std::size_t capacity) override;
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

  // The caller's answers, in order; their prompts are looked for in what the door writes.
  void SetCaller(std::vector<PromptAnswer> answers) { answers_ = std::move(answers); }
  // When the next of the caller's keys arrives (the far future when none is on its way).
  Time KeyAt() const;
  // A prompt answered: the end of what had arrived with it in wire(), and when its last
  // byte left the wire (and so when the answer's first key went on it).
  struct Arrival {
    std::size_t end = 0;
    Time at{};
  };
  const std::vector<Arrival>& arrivals() const { return arrivals_; }

 private:
  static constexpr std::size_t kSystemBuffer = 4096;
  // Everything written that has not left the wire: the system's buffer and the UART's.
  std::size_t Undrained() const;
  // Looks for the next answer's prompt in what the door has written so far.
  void MatchPrompt();
  // The keys of a prompt that has come, once the line is quiet by now.
  void Answer(Time now);

  std::size_t capacity_;
  std::chrono::nanoseconds byteTime_{};  // ten bits: start, eight data, stop
  Time idleAt_{};
  std::size_t taken_ = 0;

  std::vector<PromptAnswer> answers_;
  std::size_t next_ = 0;        // the next answer
  bool prompted_ = false;       // its prompt has been written: the keys go once the line is quiet
  std::size_t searchFrom_ = 0;  // in wire_, after the last prompt matched
  std::string wire_;            // every byte taken, where the prompts are looked for
  struct Key {
    Time at;
    uint8_t byte;
  };
  std::deque<Key> keys_;  // on their way to the door
  std::vector<Arrival> arrivals_;  // one an answer, in order
};

// The machine's clock, except that the time of day stands still, so that every shuffle
// deals the same cards and every run sends the same bytes.
class SteadyBenchClock : public Clock {
 public:
  DateTime Now() override;
  int64_t MonotonicMs() override;
  void Sleep(int ms) override;
};

// Sleeps out each wait, but wakes as soon as the UART has room, or a caller's key arrives,
// when that is awaited.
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
