#pragma once
// A table-driven parser for the escape sequences BBS screens use (ECMA-48 structure: CSI,
// parameter bytes, intermediate bytes, final byte). It only turns bytes into events; what
// the events do is up to the listener. No byte sequence can make it fail or grow unbounded.
#include <cstdint>
#include <string_view>
#include <vector>

namespace kestrine {

struct AnsiListener {
  virtual ~AnsiListener() = default;
  virtual void Print(uint8_t glyph) = 0;           // a byte shown as a character
  virtual void Control(uint8_t byte) = 0;          // CR, LF, BS, BEL (the only controls acted on)
  // A complete control sequence: ESC [ params intermediates final. params holds the numbers
  // (an empty parameter is -1); private marks a parameter string that used < = > ?.
  virtual void Csi(const std::vector<int>& params, std::string_view intermediates, bool privateMarker,
                   uint8_t finalByte) = 0;
  virtual void Escape(std::string_view intermediates, uint8_t finalByte) { (void)intermediates; (void)finalByte; }
};

class AnsiParser {
 public:
  void Feed(std::string_view bytes, AnsiListener& listener);
  void Feed(uint8_t byte, AnsiListener& listener);
  void Reset();
  // Implementation state (kept public-free in the .cpp); see ansi_parser.cpp.
 private:
  int state_ = 0;
  std::vector<int> params_;
  int current_ = -1;
  bool private_ = false;
  char intermediates_[4] = {};
  int intermediateCount_ = 0;
};

}  // namespace kestrine
