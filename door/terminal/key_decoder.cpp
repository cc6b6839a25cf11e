#include "door/terminal/key_decoder.h"

#include "common/cp437.h"
#include "door/terminal/platform.h"

namespace kestrine::terminal {
namespace {

struct SequenceKey {
  std::string_view sequence;  // after the Escape
  uint8_t scanCode;
};

// The sequences xterm, VTE, the Linux console and rxvt send for the keys the door knows.
constexpr SequenceKey kSequenceKeys[] = {
    {"OP", kScanF1},   {"OQ", kScanF2},    {"OR", kScanF3},     {"[11~", kScanF1}, {"[12~", kScanF2},
    {"[13~", kScanF3}, {"[[A", kScanF1},   {"[[B", kScanF2},    {"[[C", kScanF3},  {"[A", kScanUp},
    {"[B", kScanDown}, {"[C", kScanRight}, {"[D", kScanLeft},   {"OA", kScanUp},   {"OB", kScanDown},
    {"OC", kScanRight}, {"OD", kScanLeft},
};

bool IsFinal(uint8_t byte) { return byte >= 0x40 && byte <= 0x7E; }

// True once the sequence held (Escape first) is complete.
bool Complete(std::string_view sequence) {
  if (sequence.size() < 2) return false;
  const auto introducer = static_cast<uint8_t>(sequence[1]);
  const auto last = static_cast<uint8_t>(sequence.back());
  if (introducer == '[') {
    if (sequence.size() < 3) return false;
    if (sequence[2] == '[') return sequence.size() >= 4;  // Linux console: ESC [ [ letter
    return IsFinal(last);
  }
  if (introducer == 'O') return sequence.size() >= 3 && IsFinal(last);
  return true;  // ESC and one byte (an Alt key)
}

}  // namespace

void KeyDecoder::Feed(std::string_view bytes, int64_t nowMs) {
  for (char c : bytes) Feed(static_cast<uint8_t>(c), nowMs);
}

void KeyDecoder::Feed(uint8_t byte, int64_t nowMs) {
  Expire(nowMs);
  lastByteMs_ = nowMs;
  if (!sequence_.empty()) {
    EscapeByte(byte);
    return;
  }
  Plain(byte);
}

void KeyDecoder::Plain(uint8_t byte) {
  // Enter comes as CR, CR LF, CR NUL or LF: one key.
  const bool afterCr = afterCarriageReturn_;
  afterCarriageReturn_ = byte == '\r';
  if (byte >= 0x80 || !utf8_.empty()) {
    Utf8Byte(byte);
    if (byte >= 0x80) return;
  }
  if (byte == kEscape) {
    sequence_.assign(1, static_cast<char>(kEscape));
    return;
  }
  if (byte == '\n' || byte == 0) {
    // A NUL would read as the start of an extended key; a bare one (Ctrl-Space) is dropped.
    if (byte == '\n' && !afterCr) Key('\r');
    return;
  }
  Key(byte);
}

void KeyDecoder::Utf8Byte(uint8_t byte) {
  if (byte < 0x80) {  // a character cut short: dropped
    utf8_.clear();
    return;
  }
  if ((byte & 0xC0) != 0x80) utf8_.clear();  // a lead byte starts afresh
  utf8_.push_back(static_cast<char>(byte));
  const Utf8Step step = DecodeUtf8(utf8_);
  if (step.character == kUtf8Incomplete) {
    if (utf8_.size() >= 4) utf8_.clear();
    return;
  }
  utf8_.clear();
  if (step.character == kUtf8Invalid) return;
  // A glyph that code page 437 keeps in a control's place (such as U+25D9 for 10) is typed
  // text, never the control: it gives no key.
  if (const std::optional<uint8_t> key = UnicodeToCp437(step.character); key && *key >= 32 && *key != 127) Key(*key);
}

void KeyDecoder::EscapeByte(uint8_t byte) {
  if (sequence_.size() == 1 && (byte == kEscape || byte < 0x20 || byte >= 0x7F)) {
    // The Escape stood alone; this byte is a key of its own.
    sequence_.clear();
    Key(kEscape);
    Plain(byte);
    return;
  }
  if (sequence_.size() > 1 && byte == kEscape) {
    // A new sequence cuts off the old one, which is dropped.
    sequence_.assign(1, static_cast<char>(kEscape));
    return;
  }
  if (byte < 0x20 || byte >= 0x7F) {
    // No terminal puts this inside a key's sequence: the sequence is dropped, the byte is a key.
    sequence_.clear();
    Plain(byte);
    return;
  }
  if (sequence_.size() >= kMaxSequence) {
    // Too long for any key: the rest of it, up to its final byte, is dropped unread.
    if (IsFinal(byte)) sequence_.clear();
    return;
  }
  sequence_.push_back(static_cast<char>(byte));
  if (Complete(sequence_)) FinishSequence();
}

void KeyDecoder::FinishSequence() {
  const std::string_view body = std::string_view(sequence_).substr(1);
  for (const SequenceKey& known : kSequenceKeys) {
    if (body == known.sequence) {
      Extended(known.scanCode);
      break;
    }
  }
  // Arrows with a modifier (ESC [ 1 ; 5 A) are still arrows.
  if (body.size() > 2 && body[0] == '[' && body.substr(1, 2) == "1;" && body.size() <= 5) {
    switch (body.back()) {
      case 'A': Extended(kScanUp); break;
      case 'B': Extended(kScanDown); break;
      case 'C': Extended(kScanRight); break;
      case 'D': Extended(kScanLeft); break;
      default: break;
    }
  }
  sequence_.clear();
}

void KeyDecoder::Extended(uint8_t scanCode) {
  Key(0);
  Key(scanCode);
}

void KeyDecoder::Expire(int64_t nowMs) {
  if (sequence_.empty() || nowMs - lastByteMs_ < kEscapeTimeoutMs) return;
  if (sequence_.size() == 1) Key(kEscape);
  sequence_.clear();
}

std::optional<int64_t> KeyDecoder::Deadline() const {
  if (sequence_.empty()) return std::nullopt;
  return lastByteMs_ + kEscapeTimeoutMs;
}

uint8_t KeyDecoder::TakeKey() {
  if (keys_.empty()) return 0;
  const uint8_t key = keys_.front();
  keys_.pop_front();
  return key;
}

void KeyDecoder::Clear() {
  keys_.clear();
  sequence_.clear();
  utf8_.clear();
  afterCarriageReturn_ = false;
}

}  // namespace kestrine::terminal
