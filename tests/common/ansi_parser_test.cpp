/*
 * Checks the ANSI parser by feeding it bytes and comparing the listener calls it makes, flattened
 * to text, with an expected string. Parse gives each input a fresh parser and recorder, so the
 * table cases can't affect one another. The tests about split input, reset and noise keep one
 * parser across several feeds, because there the state carried between calls is what matters. The
 * rest query the transition table directly, count capped parameters, and check how one argument is
 * picked from a CSI list.
 */
#include "common/ansi_parser.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace kestrine {
namespace {

// Writes every event as text: P(x) print, C(n) control, CSI(params|intermediates|final),
// ESC(intermediates|final).
class Recorder : public AnsiListener {
 public:
  // Filled in call order, so one string comparison checks the kind, the content and the sequence
  // of the events.
  std::string events;
  void Print(uint8_t glyph) override {
    if (glyph >= 0x20 && glyph < 0x7F) {
      events += static_cast<char>(glyph);
    } else {
      events += "<" + std::to_string(glyph) + ">";
    }
  }
  void Control(uint8_t byte) override { events += "{C" + std::to_string(byte) + "}"; }
  void Csi(const std::vector<int>& params, std::string_view intermediates, bool privateMarker,
           uint8_t finalByte) override {
    events += "{CSI";
    if (privateMarker) events += "?";
    // A blank comes before the first parameter and commas before the rest. With no parameters
    // neither appears, which keeps "{CSI||m}" apart from a list holding one empty parameter,
    // written as -1.
    for (std::size_t i = 0; i < params.size(); ++i) events += (i ? "," : " ") + std::to_string(params[i]);
    events += "|" + std::string(intermediates) + "|" + static_cast<char>(finalByte) + "}";
  }
  void Escape(std::string_view intermediates, uint8_t finalByte) override {
    events += "{ESC|" + std::string(intermediates) + "|" + static_cast<char>(finalByte) + "}";
  }
};

std::string Parse(std::string_view bytes) {
  AnsiParser parser;
  Recorder recorder;
  parser.Feed(bytes, recorder);
  return recorder.events;
}

TEST(AnsiParser, EveryByteHasATransitionInEveryState) {
  for (int state = 0; state < AnsiParser::kStateCount; ++state) {
    for (int byte = 0; byte < 256; ++byte) {
      EXPECT_TRUE(AnsiParser::HasTransition(static_cast<AnsiParser::State>(state), static_cast<uint8_t>(byte)))
          << "state " << state << " byte " << byte;
    }
  }
}

struct Case {
  const char* name;
  std::string bytes;
  std::string events;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class AnsiParserCases : public ::testing::TestWithParam<Case> {};

TEST_P(AnsiParserCases, GivesTheseEvents) { EXPECT_EQ(Parse(GetParam().bytes), GetParam().events); }

// A hex escape in C++ takes in every hex digit that follows, so literals such as "\x1b" "7x" are
// split to keep the 7 a character of its own. In "1\r\n;2\bH" the three controls are reported at
// once, and the finished sequence follows with 1 and 2 intact. A malformed sequence is still read
// up to its final byte: in "38:5:1mX" all up to the m vanishes and only X prints.
INSTANTIATE_TEST_SUITE_P(
    Sequences, AnsiParserCases,
    ::testing::Values(
        Case{"plain_text", "Hi!", "Hi!"},
        Case{"cursor_position", "\x1b[10;21H", "{CSI 10,21||H}"},
        Case{"no_parameters", "\x1b[m", "{CSI||m}"},
        Case{"empty_parameters", "\x1b[;5H", "{CSI -1,5||H}"},
        Case{"trailing_empty_parameter", "\x1b[5;H", "{CSI 5,-1||H}"},
        Case{"colours", "\x1b[0;31;47m", "{CSI 0,31,47||m}"},
        Case{"private_marker", "\x1b[?25l", "{CSI? 25||l}"},
        Case{"space_then_letter", "\x1b[32 Y)es", "{CSI 32| |Y})es"},
        Case{"blanks_then_letter", "\x1b[  YOU LOST", "{CSI|  |Y}OU LOST"},
        Case{"controls_inside_are_executed", "\x1b[1\r\n;2\bH", "{C13}{C10}{C8}{CSI 1,2||H}"},
        Case{"bell_inside", "\x1b[\a2J", "{C7}{CSI 2||J}"},
        Case{"other_controls_inside_dropped", "\x1b[2\x03\x04J", "{CSI 2||J}"},
        Case{"controls_in_text", "\r\n\b\a", "{C13}{C10}{C8}{C7}"},
        Case{"dos_glyph_controls_are_printed", "\x03\x04\x06\x0F\x09\x7F", "<3><4><6><15><9><127>"},
        Case{"can_aborts", "\x1b[12\x18X", "X"},
        Case{"sub_aborts", "\x1b[12\x1aX", "X"},
        Case{"can_on_its_own_is_a_glyph", "a\x18\x1a", "a<24><26>"},
        Case{"escape_restarts", "\x1b[12\x1b[3C", "{CSI 3||C}"},
        Case{"escape_final", "\x1b" "7x", "{ESC||7}x"},
        Case{"escape_intermediate", "\x1b(B", "{ESC|(|B}"},
        Case{"high_byte_ends_sequence_and_prints", "\x1b[1\xDB" "A", "<219>A"},
        Case{"high_byte_after_escape", "\x1b\xB0", "<176>"},
        Case{"colon_is_ignored_to_the_final", "\x1b[38:5:1mX", "X"},
        Case{"marker_after_digits_is_ignored", "\x1b[1?2hX", "X"},
        Case{"parameter_after_intermediate_is_ignored", "\x1b[ 1mX", "X"},
        Case{"delete_inside_is_dropped", "\x1b[1\x7f;2H", "{CSI 1,2||H}"},
        Case{"huge_number_is_capped", "\x1b[99999999999999999999H", "{CSI 9999||H}"},
        Case{"too_many_intermediates_drop_sequence", "\x1b[     mX", "X"},
        Case{"escape_then_bracket_alone", "\x1b[", ""}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

TEST(AnsiParser, ParametersAreCappedInCount) {
  std::string bytes = "\x1b[";
  // A thousand "1;" and a closing m make 1001 parameters, the last one empty. Those past the cap
  // are lost, but the sequence is still delivered once.
  for (int i = 0; i < 1000; ++i) bytes += "1;";
  bytes += "m";
  AnsiParser parser;
  struct Counter : AnsiListener {
    std::size_t count = 0;
    int sequences = 0;
    void Print(uint8_t) override {}
    void Control(uint8_t) override {}
    void Csi(const std::vector<int>& params, std::string_view, bool, uint8_t) override {
      count = params.size();
      ++sequences;
    }
  } counter;
  parser.Feed(bytes, counter);
  EXPECT_EQ(counter.sequences, 1);
  EXPECT_EQ(counter.count, AnsiParser::kMaxParams);
}

TEST(AnsiParser, SequenceSplitAcrossFeedsIsTheSame) {
  const std::string bytes = "A\x1b[10;21HB\x1b[0;1;33mC";
  AnsiParser parser;
  Recorder recorder;
  // One byte per call is the finest split: everything about a half-read sequence has to live in
  // the parser between calls.
  for (char c : bytes) parser.Feed(std::string_view(&c, 1), recorder);
  EXPECT_EQ(recorder.events, Parse(bytes));
}

TEST(AnsiParser, ResetDropsASequenceInProgress) {
  AnsiParser parser;
  Recorder recorder;
  parser.Feed("\x1b[12", recorder);
  // Without the reset, A would be taken as the final byte of the open sequence and come out as a
  // CSI with parameter 12.
  parser.Reset();
  parser.Feed("A", recorder);
  EXPECT_EQ(recorder.events, "A");
  EXPECT_EQ(parser.state(), AnsiParser::kGround);
}

TEST(AnsiParser, RandomBytesAlwaysEndWhereTextPrints) {
  // The fixed seed repeats the same noise on every run with the same standard library, so a
  // failure can be reproduced.
  std::mt19937 random(437);
  std::uniform_int_distribution<int> byte(0, 255);
  AnsiParser parser;
  Recorder recorder;
  for (int round = 0; round < 2000; ++round) {
    std::string noise;
    for (int i = 0; i < 64; ++i) noise += static_cast<char>(byte(random));
    parser.Feed(noise, recorder);
    // A CAN always brings the parser back to text, whatever came before.
    parser.Feed("\x18", recorder);
    ASSERT_EQ(parser.state(), AnsiParser::kGround);
    // In plain text the CAN itself prints as glyph 24, and the noise has left events too, so both
    // are cleared before the check for "ok".
    recorder.events.clear();
    parser.Feed("ok", recorder);
    ASSERT_EQ(recorder.events, "ok");
  }
}

TEST(CsiArgument, DefaultsAndMinimum) {
  struct ArgCase {
    std::vector<int> params;
    std::size_t index;
    int defaultValue, minimum, expected;
  };
  // A missing parameter and an empty one, held as -1, both take the default; a given 0 is raised
  // to the minimum. So {0} with minimum 1 gives 1, with minimum 0 it stays 0, and {3, -1} at index
  // 1 with default 5 gives 5.
  const ArgCase cases[] = {
      {{}, 0, 1, 1, 1},     {{-1}, 0, 1, 1, 1}, {{0}, 0, 1, 1, 1},  {{7}, 0, 1, 1, 7},
      {{7}, 1, 1, 1, 1},    {{0}, 0, 0, 0, 0},  {{}, 0, 0, 0, 0},   {{3, -1}, 1, 5, 1, 5},
  };
  for (const ArgCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "index " << c.index << " default " << c.defaultValue);
    EXPECT_EQ(CsiArgument(c.params, c.index, c.defaultValue, c.minimum), c.expected);
  }
}

}  // namespace
}  // namespace kestrine
