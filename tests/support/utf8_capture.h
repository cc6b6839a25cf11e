#pragma once
// What a caller's UTF-8 terminal makes of the line: the bytes read as UTF-8, a character
// possibly split across reads, and each character as its code page 437 byte, so that the
// door's own screen model can draw it and be compared with a code page 437 call.
#include <cstddef>
#include <string>
#include <string_view>

namespace kestrine::testing {

class Utf8Capture {
 public:
  // Reads what was appended to a growing capture since the last call.
  void FeedNew(const std::string& capture);

  // The line so far in code page 437; a character code page 437 lacks shows as '?'.
  const std::string& cp437() const { return cp437_; }
  // Whether every byte so far was well-formed UTF-8 (a character still coming excepted),
  // and the offset of the first that was not.
  bool valid() const { return firstBad_ == std::string::npos; }
  std::size_t firstBad() const { return firstBad_; }

 private:
  std::size_t consumed_ = 0;  // of the capture, up to the character in progress
  std::string cp437_;
  std::size_t firstBad_ = std::string::npos;
};

}  // namespace kestrine::testing
