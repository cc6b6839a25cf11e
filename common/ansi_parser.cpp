#include "common/ansi_parser.h"

#include <algorithm>
#include <array>
#include <span>

namespace kestrine {
namespace {

enum class Action : uint8_t {
  kNone,         // byte dropped
  kPrint,        // shown as a glyph
  kExecute,      // CR, LF, BS, BEL acted on; other controls inside a sequence dropped
  kCancel,       // CAN, SUB: a sequence in progress is abandoned; on its own the byte is a glyph
  kClear,        // a new sequence begins
  kCollect,      // intermediate byte
  kParam,        // digit or ';'
  kMarker,       // < = > ? opening the parameters
  kEscDispatch,
  kCsiDispatch,
  kAbortPrint,   // a byte that cannot belong to a sequence ends it and is shown
};

using State = AnsiParser::State;

constexpr int8_t kStay = -1;  // the state does not change

struct Transition {
  uint8_t first, last;
  Action action;
  int8_t next;  // a State, or kStay
};

// Rows shared by every state, looked at first: CAN and SUB cancel, ESC starts afresh.
constexpr Transition kAnywhere[] = {
    {0x18, 0x18, Action::kCancel, State::kGround},
    {0x1A, 0x1A, Action::kCancel, State::kGround},
    {0x1B, 0x1B, Action::kClear, State::kEscape},
};

// Rows shared by every state inside a sequence: C0 controls are executed where they stand
// (ECMA-48), DEL is dropped, and a code page 437 byte 0x80-0xFF, which no sequence holds,
// ends the sequence and is shown.
constexpr Transition kInSequence[] = {
    {0x00, 0x17, Action::kExecute, kStay},
    {0x19, 0x19, Action::kExecute, kStay},
    {0x1C, 0x1F, Action::kExecute, kStay},
    {0x7F, 0x7F, Action::kNone, kStay},
    {0x80, 0xFF, Action::kAbortPrint, State::kGround},
};

// In text every byte is a glyph but the four controls a DOS console acts on.
constexpr Transition kGroundTable[] = {
    {0x00, 0x06, Action::kPrint, kStay},
    {0x07, 0x08, Action::kExecute, kStay},
    {0x09, 0x09, Action::kPrint, kStay},
    {0x0A, 0x0A, Action::kExecute, kStay},
    {0x0B, 0x0C, Action::kPrint, kStay},
    {0x0D, 0x0D, Action::kExecute, kStay},
    {0x0E, 0x17, Action::kPrint, kStay},
    {0x19, 0x19, Action::kPrint, kStay},
    {0x1C, 0xFF, Action::kPrint, kStay},
};

constexpr Transition kEscapeTable[] = {
    {0x20, 0x2F, Action::kCollect, State::kEscapeIntermediate},
    {0x30, 0x5A, Action::kEscDispatch, State::kGround},
    {0x5B, 0x5B, Action::kClear, State::kCsiEntry},
    {0x5C, 0x7E, Action::kEscDispatch, State::kGround},
};

constexpr Transition kEscapeIntermediateTable[] = {
    {0x20, 0x2F, Action::kCollect, kStay},
    {0x30, 0x7E, Action::kEscDispatch, State::kGround},
};

constexpr Transition kCsiEntryTable[] = {
    {0x20, 0x2F, Action::kCollect, State::kCsiIntermediate},
    {0x30, 0x39, Action::kParam, State::kCsiParam},
    {0x3A, 0x3A, Action::kNone, State::kCsiIgnore},
    {0x3B, 0x3B, Action::kParam, State::kCsiParam},
    {0x3C, 0x3F, Action::kMarker, State::kCsiParam},
    {0x40, 0x7E, Action::kCsiDispatch, State::kGround},
};

constexpr Transition kCsiParamTable[] = {
    {0x20, 0x2F, Action::kCollect, State::kCsiIntermediate},
    {0x30, 0x39, Action::kParam, kStay},
    {0x3A, 0x3A, Action::kNone, State::kCsiIgnore},
    {0x3B, 0x3B, Action::kParam, kStay},
    {0x3C, 0x3F, Action::kNone, State::kCsiIgnore},
    {0x40, 0x7E, Action::kCsiDispatch, State::kGround},
};

constexpr Transition kCsiIntermediateTable[] = {
    {0x20, 0x2F, Action::kCollect, kStay},
    {0x30, 0x3F, Action::kNone, State::kCsiIgnore},
    {0x40, 0x7E, Action::kCsiDispatch, State::kGround},
};

constexpr Transition kCsiIgnoreTable[] = {
    {0x20, 0x3F, Action::kNone, kStay},
    {0x40, 0x7E, Action::kNone, State::kGround},
};

constexpr std::span<const Transition> kTables[State::kStateCount] = {
    kGroundTable,   kEscapeTable,          kEscapeIntermediateTable, kCsiEntryTable,
    kCsiParamTable, kCsiIntermediateTable, kCsiIgnoreTable,
};

constexpr const Transition* Find(std::span<const Transition> table, uint8_t byte) {
  for (const Transition& row : table) {
    if (byte >= row.first && byte <= row.last) return &row;
  }
  return nullptr;
}

constexpr const Transition* Search(State state, uint8_t byte) {
  if (const Transition* row = Find(kAnywhere, byte)) return row;
  if (state != State::kGround) {
    if (const Transition* row = Find(kInSequence, byte)) return row;
  }
  return Find(kTables[state], byte);
}

// The tables above stay the one statement of the machine; this is their answer for every
// state and byte, worked out once, since every byte of output goes through the parser.
using Answers = std::array<std::array<const Transition*, 256>, State::kStateCount>;

constexpr Answers AllAnswers() {
  Answers answers{};
  for (int state = 0; state < State::kStateCount; ++state) {
    for (int byte = 0; byte < 256; ++byte) {
      answers[static_cast<std::size_t>(state)][static_cast<std::size_t>(byte)] =
          Search(static_cast<State>(state), static_cast<uint8_t>(byte));
    }
  }
  return answers;
}

constexpr Answers kAnswers = AllAnswers();

constexpr const Transition* Lookup(State state, uint8_t byte) { return kAnswers[static_cast<std::size_t>(state)][byte]; }

// The bytes that do one thing in a state and stay there, from the tables too: the text a
// screen is mostly made of (shown as glyphs) and the numbers of a sequence's parameters are
// runs of them, taken in a loop of their own rather than a byte at a time.
constexpr std::array<bool, 256> Staying(State state, Action action) {
  std::array<bool, 256> staying{};
  for (int byte = 0; byte < 256; ++byte) {
    const Transition* row = Lookup(state, static_cast<uint8_t>(byte));
    staying[static_cast<std::size_t>(byte)] = row != nullptr && row->action == action && row->next == kStay;
  }
  return staying;
}

constexpr std::array<bool, 256> kPlainText = Staying(State::kGround, Action::kPrint);
constexpr std::array<bool, 256> kParameterBytes = Staying(State::kCsiParam, Action::kParam);

bool ActedOn(uint8_t byte) { return byte == '\r' || byte == '\n' || byte == '\b' || byte == '\a'; }

}  // namespace

int CsiArgument(const std::vector<int>& params, std::size_t index, int defaultValue, int minimum) {
  int value = index < params.size() && params[index] >= 0 ? params[index] : defaultValue;
  return std::max(value, minimum);
}

bool AnsiParser::HasTransition(State state, uint8_t byte) {
  return state >= 0 && state < State::kStateCount && Lookup(state, byte) != nullptr;
}

void AnsiParser::Reset() {
  state_ = State::kGround;
  Clear();
}

void AnsiParser::Clear() {
  params_.clear();
  current_ = -1;
  private_ = false;
  overflow_ = false;
  intermediateCount_ = 0;
}

void AnsiParser::Collect(uint8_t byte) {
  if (intermediateCount_ < kMaxIntermediates) {
    intermediates_[intermediateCount_++] = static_cast<char>(byte);
  } else {
    overflow_ = true;
  }
}

inline void AnsiParser::Param(uint8_t byte) {
  if (byte == ';') {
    if (params_.size() < kMaxParams) params_.push_back(current_);
    current_ = -1;
    return;
  }
  const int digit = byte - '0';
  current_ = current_ < 0 ? digit : std::min(current_ * 10 + digit, kMaxParamValue);
}

void AnsiParser::DispatchCsi(uint8_t finalByte, AnsiListener& listener) {
  // The last parameter is pending until the final byte; "\e[m" has none at all.
  if (current_ >= 0 || !params_.empty()) {
    if (params_.size() < kMaxParams) params_.push_back(current_);
  }
  if (!overflow_) {
    listener.Csi(params_, std::string_view(intermediates_, static_cast<std::size_t>(intermediateCount_)),
                 private_, finalByte);
  }
}

inline void AnsiParser::Step(uint8_t byte, AnsiListener& listener) {
  const State from = static_cast<State>(state_);
  const Transition* row = Lookup(from, byte);
  if (row == nullptr) {  // cannot happen: every state covers every byte (tested)
    Reset();
    return;
  }
  switch (row->action) {
    case Action::kNone:
      break;
    case Action::kPrint:
      listener.Print(byte);
      break;
    case Action::kExecute:
      if (ActedOn(byte)) listener.Control(byte);
      break;
    case Action::kCancel:
      if (from == State::kGround) listener.Print(byte);
      Clear();
      break;
    case Action::kClear:
      Clear();
      break;
    case Action::kCollect:
      Collect(byte);
      break;
    case Action::kParam:
      Param(byte);
      break;
    case Action::kMarker:
      private_ = true;
      break;
    case Action::kEscDispatch:
      if (!overflow_) {
        listener.Escape(std::string_view(intermediates_, static_cast<std::size_t>(intermediateCount_)), byte);
      }
      break;
    case Action::kCsiDispatch:
      DispatchCsi(byte, listener);
      break;
    case Action::kAbortPrint:
      Clear();
      listener.Print(byte);
      break;
  }
  if (row->next != kStay) state_ = row->next;
}

void AnsiParser::Feed(std::string_view bytes, AnsiListener& listener) {
  const auto* at = reinterpret_cast<const uint8_t*>(bytes.data());
  const auto* const end = at + bytes.size();
  while (at != end) {
    if (state_ == State::kGround && kPlainText[*at]) {
      const auto* run = at + 1;
      while (run != end && kPlainText[*run]) ++run;
      listener.PrintRun(std::string_view(reinterpret_cast<const char*>(at), static_cast<std::size_t>(run - at)));
      at = run;
    } else if (state_ == State::kCsiParam && kParameterBytes[*at]) {
      do {
        Param(*at++);
      } while (at != end && kParameterBytes[*at]);
    } else {
      Step(*at++, listener);
    }
  }
}

void AnsiParser::Feed(uint8_t byte, AnsiListener& listener) { Step(byte, listener); }

}  // namespace kestrine
