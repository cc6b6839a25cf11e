/*
 * Turns a screen file's bytes into text for the sysop's terminal. The text up to its end-of-file
 * mark goes through AnsiParser, which reports characters, control bytes and sequences to a
 * SafeEmitter, and the emitter appends to the one string that is returned. No sequence is copied
 * from the input: each is composed again from its parsed numbers, so what the emitter does not
 * handle leaves no trace.
 */
#include "setup/safe_ansi.h"

#include <algorithm>
#include <vector>

#include "common/ansi_parser.h"
#include "common/cp437.h"
#include "common/text_file.h"
#include "setup/screen_codes.h"

namespace kestrine::setup {
namespace {

bool IsDosAttribute(int value) {
  return value == 0 || value == 1 || value == 5 || value == 7 || (value >= 30 && value <= 37) ||
         (value >= 40 && value <= 47);
}

class SafeEmitter : public AnsiListener {
 public:
  explicit SafeEmitter(std::string& out) : out_(out) {}

  void Print(uint8_t glyph) override { out_ += Cp437ToUtf8(glyph); }

  void Control(uint8_t byte) override {
    if (byte == '\r' || byte == '\n' || byte == '\b') out_ += static_cast<char>(byte);
  }

  void Csi(const std::vector<int>& params, std::string_view intermediates, bool privateMarker,
           uint8_t finalByte) override {
    if (privateMarker || !intermediates.empty()) return;
    switch (finalByte) {
      case 'm':
        Attributes(params);
        break;
      case 'H':
      case 'f':
        // The sequence gives the row first and CursorTo takes the column first, so parameter 1 is
        // read before parameter 0. ESC[99;200H comes out as ESC[25;80H.
        out_ += CursorTo(std::min(CsiArgument(params, 1, 1, 1), kScreenColumns),
                         std::min(CsiArgument(params, 0, 1, 1), kScreenRows));
        break;
      case 'A':
      case 'B':
      case 'C':
      case 'D':
        out_ += "\x1B[" + std::to_string(std::min(CsiArgument(params, 0, 1, 1), kScreenColumns)) +
                static_cast<char>(finalByte);
        break;
      case 's':
        out_ += "\x1B[s";
        break;
      case 'u':
        out_ += "\x1B[u";
        break;
      case 'J':
        // A DOS console homes the cursor as it clears; a Linux terminal does not.
        if (CsiArgument(params, 0, 0, 0) == 2) out_ += "\x1B[2J\x1B[H";
        break;
      case 'K':
        out_ += "\x1B[K";  // a DOS console clears to the end of the line whatever follows
        break;
      default:
        break;
    }
  }

 private:
  void Attributes(const std::vector<int>& params) {
    std::string kept;
    auto keep = [&kept](int value) {
      if (!kept.empty()) kept += ';';
      kept += std::to_string(value);
    };
    // A bare ESC[m is a reset, written out as 0.
    if (params.empty()) keep(0);
    for (std::size_t i = 0; i < params.size(); ++i) {
      int value = params[i] < 0 ? 0 : params[i];
      if (value == 38 || value == 48) {
        // An extended colour's own numbers (5;n or 2;r;g;b) must not pass as attributes.
        int kind = i + 1 < params.size() ? params[i + 1] : -1;
        // The loop's own ++i then steps past the last of them: in 38;5;1;31 i goes from 0 to 2 to
        // 3, and only 31 is kept. Otherwise 5 and 1 would pass as blink and bold.
        i += kind == 5 ? 2 : kind == 2 ? 4 : 0;
        continue;
      }
      if (IsDosAttribute(value)) keep(value);
    }
    // With nothing kept nothing is written, as an empty ESC[m would reset the colours.
    if (!kept.empty()) out_ += "\x1B[" + kept + "m";
  }

  std::string& out_;
};

}  // namespace

std::string SafeScreenText(std::string_view cp437Text) {
  std::string out;
  SafeEmitter emitter(out);
  AnsiParser parser;
  parser.Feed(BeforeEndOfFile(cp437Text), emitter);
  return out;
}

}  // namespace kestrine::setup
