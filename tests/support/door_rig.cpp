/*
 * Stamps the fake line's output with virtual time and drives the door's terminal from a test. Each
 * write that gets through adds a timed piece and, with a drain rate set, moves the moment the line
 * falls idle, from which the pending count is worked out. Typed keys go to the line or the
 * keyboard depending on the terminal's mode, and the text helpers prepare expected and received
 * output for comparison.
 */
#include "tests/support/door_rig.h"

#include <algorithm>

#include "door/terminal/exits.h"

namespace kestrine::testing {

std::size_t TimedLineDevice::Write(const uint8_t* bytes, std::size_t count) {
  const std::size_t before = sent.size();
  const std::size_t taken = FakeLineDevice::Write(bytes, count);
  // A write that took nothing leaves no piece.
  if (sent.size() > before) pieces.push_back({clock_.MonotonicMs(), sent.substr(before)});
  if (drainBitsPerSecond > 0) {
    const int64_t nowUs = clock_.MonotonicMs() * 1000;
    const auto bytesUs = static_cast<int64_t>(sent.size() - before) * 10'000'000 / drainBitsPerSecond;
    // New bytes queue behind those still going out; an idle line starts from now.
    busyUntilUs_ = std::max(busyUntilUs_, nowUs) + bytesUs;
  }
  return taken;
}

std::size_t TimedLineDevice::OutputPending() {
  if (drainBitsPerSecond == 0) return FakeLineDevice::OutputPending();
  const int64_t leftUs = busyUntilUs_ - clock_.MonotonicMs() * 1000;
  // Rounded up: at 2400 bits a second 10 bytes take 41666 us, which counts back as 10.
  if (leftUs <= 0) return 0;
  // A byte part sent is still held.
  return static_cast<std::size_t>((leftUs * drainBitsPerSecond + 9'999'999) / 10'000'000);
}

std::string TimedLineDevice::SentBetween(int64_t fromMs, int64_t toMs) const {
  std::string bytes;
  for (const Piece& piece : pieces) {
    if (piece.atMs >= fromMs && piece.atMs < toMs) bytes += piece.bytes;
  }
  return bytes;
}

DoorRig::DoorRig(Mode mode, DateTime start, unsigned speed) : clock(start) {
  port.AllocateQueues(1000, 1000);
  port.SetCtsFlow(true);
  // Marks the test failed but lets the constructor finish.
  if (!port.OpenPort(1, speed)) ADD_FAILURE() << "the fake line does not open";
  terminal.SetLocalMode(mode == Mode::Local);
}

void DoorRig::SetAllowance(int minutes) {
  watchdog.callClock.StartAllowance(watchdog.SecondsSinceMidnight() + minutes * 60);
}

void DoorRig::SysopTypes(std::string_view keys, int64_t delayMs) {
  for (char key : keys) {
    keyboard.Type(std::string_view(&key, 1), delayMs);
    delayMs = 0;
  }
}

void DoorRig::PlayerTypes(std::string_view keys, int64_t delayMs) {
  if (terminal.localMode()) {
    SysopTypes(keys, delayMs);
  } else {
    line.Send(keys, delayMs);
  }
}

std::string DoorRig::TakeKeys(int count) {
  std::string keys;
  for (int i = 0; i < count; ++i) keys.push_back(static_cast<char>(terminal.GetKey()));
  return keys;
}

CallerScreen& DoorRig::CallerView() {
  caller_.FeedNew(Sent());
  return caller_;
}

::testing::AssertionResult EndsTheCall(const std::function<void()>& code) {
  try {
    code();
  } catch (const terminal::EndCallRequest&) {
    // Any other exception passes through to the test.
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "the call went on";
}

std::string WithHomeAfterClear(std::string_view text) {
  std::string sent(text);
  // Resuming past the clear keeps the same one from being found again.
  for (std::size_t at = sent.find("\x1b[2J"); at != std::string::npos; at = sent.find("\x1b[2J", at + 4)) {
    sent.insert(at + 4, "\x1b[H");
  }
  return sent;
}

std::string Without(std::string text, std::string_view piece) {
  // Text joined by an erasure is not searched again from before the cut: "ab" taken from "aabb"
  // leaves "ab".
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at)) {
    text.erase(at, piece.size());
  }
  return text;
}

}  // namespace kestrine::testing
