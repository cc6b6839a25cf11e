/*
 * Turns a growing UTF-8 capture into code page 437 text, one character at a time, keeping between
 * calls how far it has read and where the first malformed byte stood.
 */
#include "tests/support/utf8_capture.h"

#include <optional>

#include "common/cp437.h"

namespace kestrine::testing {

void Utf8Capture::FeedNew(const std::string& capture) {
  while (consumed_ < capture.size()) {
    const Utf8Step step = DecodeUtf8(std::string_view(capture).substr(consumed_));
    // consumed_ stays at the character's first byte, so the next call decodes it whole.
    if (step.character == kUtf8Incomplete) return;
    if (step.character == kUtf8Invalid) {
      if (firstBad_ == std::string::npos) firstBad_ = consumed_;
      cp437_.push_back('?');
    } else if (step.character < 0x80) {
      // ASCII, the controls with it, is itself on both kinds of terminal.
      cp437_.push_back(static_cast<char>(step.character));
    } else {
      const std::optional<uint8_t> byte = UnicodeToCp437(step.character);
      cp437_.push_back(static_cast<char>(byte.value_or('?')));
    }
    consumed_ += step.length;
  }
}

}  // namespace kestrine::testing
