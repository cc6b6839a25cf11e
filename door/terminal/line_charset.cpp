#include "door/terminal/line_charset.h"

#include <algorithm>
#include <array>

#include "common/cp437.h"

namespace kestrine::terminal {
namespace {

// The door's own controls: a terminal acts on them, so they go as they are.
constexpr bool KeptAsControl(uint8_t byte) {
  return byte == 0x00 || byte == 0x07 || byte == 0x08 || byte == 0x0A || byte == 0x0D || byte == 0x1B;
}

// Each byte's UTF-8, worked out once: the output path looks a byte up, it never encodes.
struct Utf8Table {
  std::array<std::array<char, 3>, 256> bytes{};
  std::array<uint8_t, 256> length{};
  std::array<char, 256> itself{};  // for code page 437, each byte as it is
  Utf8Table() {
    for (std::size_t i = 0; i < 256; ++i) {
      const auto byte = static_cast<uint8_t>(i);
      itself[i] = static_cast<char>(byte);
      const std::string utf8 = KeptAsControl(byte) ? std::string(1, static_cast<char>(byte)) : Cp437ToUtf8(byte);
      // Code page 437 has nothing beyond the Basic Multilingual Plane: three bytes at most.
      length[i] = static_cast<uint8_t>(utf8.size());
      for (std::size_t k = 0; k < utf8.size(); ++k) bytes[i][k] = utf8[k];
    }
  }
};

const Utf8Table& Table() {
  static const Utf8Table table;
  return table;
}

constexpr bool Continuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

std::string_view LineBytesOf(LineCharset charset, uint8_t byte) {
  const Utf8Table& table = Table();
  if (charset == LineCharset::Cp437) return {&table.itself[byte], 1};
  return {table.bytes[byte].data(), table.length[byte]};
}

std::size_t LineSize(LineCharset charset, std::string_view text) {
  if (charset == LineCharset::Cp437) return text.size();
  const Utf8Table& table = Table();
  std::size_t size = 0;
  for (char c : text) size += table.length[static_cast<uint8_t>(c)];
  return size;
}

std::size_t BytesWithin(LineCharset charset, std::string_view text, std::size_t room) {
  if (text.empty()) return 0;
  if (charset == LineCharset::Cp437) return std::min(room, text.size());
  const Utf8Table& table = Table();
  std::size_t used = table.length[static_cast<uint8_t>(text[0])];
  std::size_t count = 1;
  while (count < text.size()) {
    const std::size_t next = table.length[static_cast<uint8_t>(text[count])];
    if (used + next > room) break;
    used += next;
    ++count;
  }
  return count;
}

void AppendLineBytes(LineCharset charset, std::string_view text, std::string& line) {
  if (charset == LineCharset::Cp437) {
    line.append(text);
    return;
  }
  const Utf8Table& table = Table();
  for (char c : text) {
    const auto byte = static_cast<uint8_t>(c);
    line.append(table.bytes[byte].data(), table.length[byte]);
  }
}

std::optional<uint8_t> Utf8KeyReader::Take(uint8_t byte) {
  // A character cut off by a byte that cannot continue it is dropped; the byte starts afresh
  // (an Escape after a broken character is still the start of an arrow key).
  if (length_ != 0 && !Continuation(byte)) length_ = 0;
  if (length_ == 0) {
    if (byte < 0x80) return byte;
    if (Continuation(byte)) return std::nullopt;
  }
  partial_[length_++] = static_cast<char>(byte);
  const Utf8Step step = DecodeUtf8(std::string_view(partial_, length_));
  if (step.character == kUtf8Incomplete) {
    if (length_ < sizeof partial_) return std::nullopt;
    length_ = 0;
    return std::nullopt;
  }
  length_ = 0;
  if (step.character == kUtf8Invalid) return std::nullopt;
  const std::optional<uint8_t> cp437 = UnicodeToCp437(step.character);
  if (!cp437 || *cp437 < 0x20 || *cp437 == 0x7F) return std::nullopt;
  return cp437;
}

}  // namespace kestrine::terminal
