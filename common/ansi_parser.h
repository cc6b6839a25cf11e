#pragma once
// A table-driven parser for the escape sequences BBS screens use (ECMA-48 structure: CSI,
// parameter bytes, intermediate bytes, final byte). It only turns bytes into events; what
// the events do is up to the listener. No byte sequence can make it fail or grow unbounded.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kestrine {

struct AnsiListener {
  virtual ~AnsiListener() = default;
  virtual void Print(uint8_t glyph) = 0;           // a byte shown as a character
  // Bytes shown as characters one after another, as Print of each would show them: text
  // between sequences comes this way, so that a listener may take it in one step.
  virtual void PrintRun(std::string_view glyphs) {
    for (char glyph : glyphs) Print(static_cast<uint8_t>(glyph));
  }
  virtual void Control(uint8_t byte) = 0;          // CR, LF, BS, BEL (the only controls acted on)
  // A complete control sequence: ESC [ params intermediates final. params holds the numbers
  // (an empty parameter is -1); private marks a parameter string that used < = > ?.
  virtual void Csi(const std::vector<int>& params, std::string_view intermediates, bool privateMarker,
                   uint8_t finalByte) = 0;
  virtual void Escape(std::string_view intermediates, uint8_t finalByte) { (void)intermediates; (void)finalByte; }
};

// A numeric argument of a control sequence: the default when it is missing or empty, and
// never below minimum.
int CsiArgument(const std::vector<int>& params, std::size_t index, int defaultValue, int minimum);

class AnsiParser {
 public:
  // Limits that keep a hostile sequence from growing anything.
  static constexpr std::size_t kMaxParams = 16;
  static constexpr int kMaxParamValue = 9999;
  static constexpr int kMaxIntermediates = 4;

  enum State : int { kGround, kEscape, kEscapeIntermediate, kCsiEntry, kCsiParam, kCsiIntermediate, kCsiIgnore, kStateCount };

  void Feed(std::string_view bytes, AnsiListener& listener);
  void Feed(uint8_t byte, AnsiListener& listener);
  void Reset();
  State state() const { return static_cast<State>(state_); }

  // True when the state's table has a row for the byte (every byte must have one).
  static bool HasTransition(State state, uint8_t byte);

 private:
  void Clear();
  void Collect(uint8_t byte);
  void Param(uint8_t byte);
  void DispatchCsi(uint8_t finalByte, AnsiListener& listener);
  void Step(uint8_t byte, AnsiListener& listener);

  int state_ = kGround;
  std::vector<int> params_;
  int current_ = -1;
  bool private_ = false;
  bool overflow_ = false;  // more intermediates than kept: the sequence is dropped
  char intermediates_[kMaxIntermediates] = {};
  int intermediateCount_ = 0;
};

}  // namespace kestrine
