/*
 * Stands in for the caller's line with plain memory: output collects in a string, and input waits
 * in a queue that Read empties in order. Timed input and hang-ups are steps handed to the scripted
 * source, which change this state when they run.
 */
#include "tests/support/fake_line_device.h"

#include <algorithm>

namespace kestrine::testing {

bool FakeLineDevice::Open(int comNumber, unsigned speed) {
  if (!openSucceeds) return false;
  isOpen = true;
  ++openCount;
  openedCom = comNumber;
  openedSpeed = speed;
  return true;
}

void FakeLineDevice::Close() {
  if (isOpen) ++closeCount;
  isOpen = false;
}

std::size_t FakeLineDevice::Read(uint8_t* buffer, std::size_t capacity) {
  std::size_t n = 0;
  while (n < capacity && !incoming_.empty()) {
    buffer[n++] = incoming_.front();
    incoming_.pop_front();
  }
  return n;
}

std::size_t FakeLineDevice::Write(const uint8_t* bytes, std::size_t count) {
  ++writeCount;
  // After a hang-up the whole count is reported as taken, whatever writeLimit says, but nothing
  // reaches sent.
  if (hungUp) return count;
  std::size_t n = std::min(count, writeLimit);
  sent.append(reinterpret_cast<const char*>(bytes), n);
  return n;
}

void FakeLineDevice::Send(std::string_view bytes, int64_t delayMs) {
  std::string copy(bytes);
  // The step runs later, when the caller's view may no longer be valid, so it owns a copy.
  AddStep(delayMs, [this, copy] { SendNow(copy); });
}

void FakeLineDevice::SendNow(std::string_view bytes) {
  for (char c : bytes) incoming_.push_back(static_cast<uint8_t>(c));
}

void FakeLineDevice::HangUpAfter(int64_t delayMs) {
  AddStep(delayMs, [this] {
    hungUp = true;
    carrier = false;
  });
}

}  // namespace kestrine::testing
