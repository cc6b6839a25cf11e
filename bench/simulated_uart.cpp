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

std::size_t SimulatedUart::Write(const uint8_t* bytes, std::size_t count) {
  const Time now = steady_clock::now();
  Answer(now);  // a quiet line before these bytes: the caller has seen his prompt
  const std::size_t held = OutputPending();
  const std::size_t take = std::min(held < kSystemBuffer ? kSystemBuffer - held : 0, count);
  if (take == 0) return 0;
  idleAt_ = std::max(idleAt_, now) + byteTime_ * static_cast<int64_t>(take);
  taken_ += take;
  if (!answers_.empty()) {
    wire_.append(reinterpret_cast<const char*>(bytes), take);
    MatchPrompt();
  }
  return take;
}

void SimulatedUart::MatchPrompt() {
  if (prompted_ || next_ >= answers_.size()) return;
  const std::string& awaited = answers_[next_].awaited;
  const std::size_t found = wire_.find(awaited, searchFrom_);
  if (found == std::string::npos) return;
  searchFrom_ = found + awaited.size();
  prompted_ = true;
}

// The caller answers once his prompt has come and the line has fallen quiet after it, so
// that all the door sent with the prompt has arrived; each key is on the line a byte's time.
void SimulatedUart::Answer(Time now) {
  while (prompted_ && idleAt_ <= now) {
    Time at = idleAt_;
    arrivals_.push_back({wire_.size(), at});
    for (char key : answers_[next_].keys) keys_.push_back({at += byteTime_, static_cast<uint8_t>(key)});
    ++next_;
    prompted_ = false;
    MatchPrompt();  // the next prompt may have come in the same burst
  }
}

std::size_t SimulatedUart::Read(uint8_t* buffer, std::size_t capacity) {
  const Time now = steady_clock::now();
  Answer(now);
  std::size_t got = 0;
  while (got < capacity && !keys_.empty() && keys_.front().at <= now) {
    buffer[got++] = keys_.front().byte;
    keys_.pop_front();
  }
  return got;
}

SimulatedUart::Time SimulatedUart::KeyAt() const {
  if (!keys_.empty()) return keys_.front().at;
  // The first key of an answer due once the line is quiet, unless the door sends more first.
  return prompted_ ? idleAt_ + byteTime_ : Time::max();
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
  if ((what & terminal::kWaitLineOutput) != 0) wake = std::min(wake, uart_.RoomAt());
  if ((what & terminal::kWaitLineInput) != 0) wake = std::min(wake, uart_.KeyAt());
  std::this_thread::sleep_until(wake);
}

}  // namespace kestrine::bench
