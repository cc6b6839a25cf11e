#pragma once
// Length-prefixed texts: at most 255 characters on screen, and fixed-width fields in files
// that keep their exact bytes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kestrine {

inline constexpr std::size_t kPStringMax = 255;

// The text cut to what a PString holds.
std::string ClampPString(std::string_view text, std::size_t maxLength = kPStringMax);

// A PString field of a record: a length byte and room for N characters, N + 1 bytes on disk.
// The raw bytes are kept as read, so a record written back is byte for byte what was loaded.
template <std::size_t N>
struct PStringField {
  static_assert(N >= 1 && N <= kPStringMax);
  std::array<uint8_t, N + 1> raw{};

  // The characters the length byte covers (a length above N reads as N).
  std::string Text() const {
    std::size_t length = raw[0] < N ? raw[0] : N;
    return std::string(reinterpret_cast<const char*>(raw.data() + 1), length);
  }
  // Sets the length and the characters; the bytes after them become zero.
  void Assign(std::string_view text) {
    std::size_t length = text.size() < N ? text.size() : N;
    raw.fill(0);
    raw[0] = static_cast<uint8_t>(length);
    for (std::size_t i = 0; i < length; ++i) raw[1 + i] = static_cast<uint8_t>(text[i]);
  }
};

}  // namespace kestrine
