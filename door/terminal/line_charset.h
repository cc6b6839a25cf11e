#pragma once
// The character set of the caller's line. The door thinks in code page 437 throughout; a
// caller whose terminal reads UTF-8 gets each byte as its character in UTF-8, and what he types
// is read back to code page 437 on the way in.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrine::terminal {

enum class LineCharset { Cp437, Utf8 };

// The line's bytes for one byte of the door's: the byte itself for code page 437; for UTF-8
// its character, except the controls the door means as controls (NUL, BEL, BS, LF, CR, ESC).
std::string_view LineBytesOf(LineCharset charset, uint8_t byte);
// How many bytes the door's text takes on the line.
std::size_t LineSize(LineCharset charset, std::string_view text);
// How many of the text's first bytes fit in room (more than 0) bytes of the line; at least
// one, so that a character wider than the room still goes, a little past it.
std::size_t BytesWithin(LineCharset charset, std::string_view text, std::size_t room);
// The door's text as the line carries it, appended to line.
void AppendLineBytes(LineCharset charset, std::string_view text, std::string& line);

// The caller's UTF-8 read back a byte at a time, as the line delivers it: a character may
// come split over several reads.
class Utf8KeyReader {
 public:
  // The code page 437 byte the caller's bytes so far complete. None while a character is
  // still coming, and for one that code page 437 lacks or that reads as one of its controls
  // (typed as a glyph, it would act as Enter, Escape or Backspace), and for broken UTF-8.
  std::optional<uint8_t> Take(uint8_t byte);

 private:
  char partial_[4] = {};
  std::size_t length_ = 0;
};

}  // namespace kestrine::terminal
