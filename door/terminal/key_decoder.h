#pragma once
// Turns what a Linux terminal sends for the sysop's keys into PC keys: one byte per key, an
// extended key as 0 followed by its scan code. Time comes in as an argument, so "a lone
// Escape or the start of a cursor key?" is decided without sleeping.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace kestrine::terminal {

class KeyDecoder {
 public:
  // How long an Escape waits for the rest of a sequence before it counts as the Escape key.
  static constexpr int64_t kEscapeTimeoutMs = 50;
  // A sequence longer than this is no key of any terminal: it is dropped whole.
  static constexpr std::size_t kMaxSequence = 16;

  // Bytes read from the terminal at time nowMs.
  void Feed(std::string_view bytes, int64_t nowMs);
  void Feed(uint8_t byte, int64_t nowMs);
  // Settles a sequence that has waited out its time: a lone Escape becomes 27, a cut-off
  // sequence is dropped.
  void Expire(int64_t nowMs);
  // When Expire has something to settle, if anything is pending.
  std::optional<int64_t> Deadline() const;

  bool HasKey() const { return !keys_.empty(); }
  uint8_t TakeKey();  // 0 when there is none
  // Drops the keys decoded so far and any sequence in progress.
  void Clear();

 private:
  void Key(uint8_t key) { keys_.push_back(key); }
  void Extended(uint8_t scanCode);
  void Plain(uint8_t byte);
  void EscapeByte(uint8_t byte);
  void FinishSequence();
  void Utf8Byte(uint8_t byte);

  std::deque<uint8_t> keys_;
  std::string sequence_;  // from the Escape on, while a sequence is being read
  std::string utf8_;      // a UTF-8 character in progress
  int64_t lastByteMs_ = 0;
  bool afterCarriageReturn_ = false;
};

}  // namespace kestrine::terminal
