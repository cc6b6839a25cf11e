#include "door/terminal/charset_probe.h"

#include <string_view>

namespace kestrine::terminal {
namespace {

constexpr uint8_t kEsc = 0x1B;
// From the start of the line: a house sign (U+2302, one column wide everywhere, and in code
// page 437 too), then the request for the cursor's position.
constexpr std::string_view kAsk = "\r\xE2\x8C\x82\x1b[6n";
// Three blanks cover what either kind of terminal drew.
constexpr std::string_view kRubOut = "\r   \r";
constexpr int kUtf8Column = 2;
constexpr int kCp437Column = 4;
// How long a piece of the probe may wait for a held line.
constexpr int kSendWaitSeconds = 1;
// Longer than any cursor report ("ESC [ 999 ; 999 R" is 10): past it, a sequence is none.
constexpr std::size_t kLongestReport = 16;

// Reads the caller's bytes for the cursor report ESC [ row ; column R, keeping every other byte.
class ReportReader {
 public:
  void Feed(uint8_t byte) {
    if (sequence_.empty()) {
      if (byte == kEsc) {
        sequence_.push_back(static_cast<char>(byte));
      } else {
        kept_.push_back(static_cast<char>(byte));
      }
      return;
    }
    sequence_.push_back(static_cast<char>(byte));
    if (byte == 'R' && Finish()) return;
    if (!StillAReport()) {
      // Not a report after all: its bytes were keys. An Escape may begin the report itself.
      const bool restarts = byte == kEsc;
      if (restarts) sequence_.pop_back();
      kept_ += sequence_;
      sequence_.clear();
      if (restarts) sequence_.push_back(static_cast<char>(kEsc));
    }
  }
  bool answered() const { return answered_; }
  int column() const { return column_; }
  // Every byte that was no part of the report, a sequence cut off by the end of the wait among them.
  std::string Kept() const { return kept_ + sequence_; }

 private:
  // ESC, then [, then digits with one ; among them, so far.
  bool StillAReport() const {
    if (sequence_.size() > kLongestReport) return false;
    if (sequence_.size() >= 2 && sequence_[1] != '[') return false;
    int separators = 0;
    for (std::size_t i = 2; i < sequence_.size(); ++i) {
      const char c = sequence_[i];
      if (c == ';') {
        if (++separators > 1) return false;
      } else if (c < '0' || c > '9') {
        return false;
      }
    }
    return true;
  }

  bool Finish() {
    sequence_.pop_back();
    const std::size_t separator = sequence_.find(';');
    if (!StillAReport() || separator == std::string::npos || separator + 1 == sequence_.size()) {
      sequence_.push_back('R');
      return false;
    }
    int column = 0;
    for (std::size_t i = separator + 1; i < sequence_.size() && column < 10000; ++i) column = column * 10 + (sequence_[i] - '0');
    sequence_.clear();
    answered_ = true;
    column_ = column;
    return true;
  }

  std::string sequence_;
  std::string kept_;
  bool answered_ = false;
  int column_ = 0;
};

void SendToLineOnly(ComPort& port, std::string_view text) {
  port.SendText(text, kSendWaitSeconds, [](std::string_view) {});
  port.Flush();
}

}  // namespace

CharsetProbe ProbeCallerCharset(ComPort& port, Clock& clock, Waiter& waiter) {
  port.SetCharset(LineCharset::Cp437);
  SendToLineOnly(port, kAsk);
  ReportReader reader;
  const int64_t deadline = clock.MonotonicMs() + kCharsetProbeWaitMs;
  uint8_t byte = 0;
  for (;;) {
    while (!reader.answered() && port.TakeByte(byte)) reader.Feed(byte);
    if (reader.answered() || !port.portOpen() || port.hungUp()) break;
    const int64_t left = deadline - clock.MonotonicMs();
    if (left <= 0) break;
    waiter.Wait(kWaitLineInput, static_cast<int>(left));
  }
  // What came after the answer goes back with what came before it, read in the set found.
  std::string kept = reader.Kept();
  while (port.TakeByte(byte)) kept.push_back(static_cast<char>(byte));

  CharsetProbe probe;
  if (reader.answered()) {
    probe.column = reader.column();
    probe.answer = probe.column == kUtf8Column    ? ProbeAnswer::Utf8
                   : probe.column == kCp437Column ? ProbeAnswer::Cp437
                                                  : ProbeAnswer::Unknown;
  }
  probe.charset = probe.answer == ProbeAnswer::Utf8 ? LineCharset::Utf8 : LineCharset::Cp437;
  SendToLineOnly(port, kRubOut);
  port.SetCharset(probe.charset);
  port.PutBack(kept);
  return probe;
}

std::string ProbeLogLine(const CharsetProbe& probe) {
  switch (probe.answer) {
    case ProbeAnswer::Utf8: return "caller's terminal: UTF-8";
    case ProbeAnswer::Cp437: return "caller's terminal: code page 437";
    case ProbeAnswer::Unknown:
      return "caller's terminal: an answer of neither kind (column " + std::to_string(probe.column) +
             "); code page 437";
    case ProbeAnswer::NoAnswer: break;
  }
  return "caller's terminal did not answer; code page 437";
}

}  // namespace kestrine::terminal
