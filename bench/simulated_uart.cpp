/*
 * Models the line as one moment, idleAt_, when the last accepted byte will have left the wire; the
 * backlog is worked out from the clock and the bytes themselves are dropped. Write moves that
 * moment on, OutputPending derives the queue from it, and UartWaiter sleeps towards it. Open must
 * come first, as it sets the time per byte.
 */
#include "bench/simulated_uart.h"

#include <algorithm>
#include <thread>

namespace kestrine::bench {

using std::chrono::steady_clock;

bool SimulatedUart::Open(int, unsigned speed) {
  byteTime_ = std::chrono::nanoseconds(10'000'000'000LL / std::max(speed, 1u));
  idleAt_ = steady_clock::now();
  taken_ = 0;
  return true;
}

std::size_t SimulatedUart::Undrained() const {
  const auto left = idleAt_ - steady_clock::now();
  if (left <= left.zero()) return 0;
  // A byte half sent still occupies its place.
  return static_cast<std::size_t>((left + byteTime_ - std::chrono::nanoseconds(1)) / byteTime_);
}

// What the system reports, as Linux's TIOCOUTQ does: its own buffer, not what the UART holds.
std::size_t SimulatedUart::OutputPending() {
  const std::size_t undrained = Undrained();
  return undrained - std::min(undrained, capacity_);
}

std::size_t SimulatedUart::Write(const uint8_t*, std::size_t count) {
  const std::size_t held = OutputPending();
  const std::size_t take = std::min(held < kSystemBuffer ? kSystemBuffer - held : 0, count);
  if (take == 0) return 0;
  // An idle line starts from now, a busy one appends to its backlog.
  idleAt_ = std::max(idleAt_, steady_clock::now()) + byteTime_ * static_cast<int64_t>(take);
  taken_ += take;
  return take;
}

SimulatedUart::Time SimulatedUart::RoomAt() const {
  // With this many bytes undrained, 4095 are pending, so one more fits.
  return idleAt_ - byteTime_ * static_cast<int64_t>(kSystemBuffer + capacity_ - 1);
}

DateTime SteadyBenchClock::Now() { return DateTime{2026, 12, 22, 21, 14, 3, 250'000'000}; }

int64_t SteadyBenchClock::MonotonicMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SteadyBenchClock::Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void UartWaiter::Wait(unsigned what, int timeoutMs) {
  auto wake = steady_clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
  // A RoomAt already past ends the wait at once.
  if ((what & terminal::kWaitLineOutput) != 0) wake = std::min(wake, uart_.RoomAt());
  std::this_thread::sleep_until(wake);
}

}  // namespace kestrine::bench
