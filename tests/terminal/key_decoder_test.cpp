/*
 * Feeds bytes with made-up times in milliseconds to a KeyDecoder and compares the keys it gives
 * back with the expected numbers. A table covers input that arrives at once; other tests split
 * sequences over several feeds, where the result depends on the times given to Feed and Expire.
 * The last test checks that random bytes still give well-formed keys.
 */
#include "door/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <random>

#include "door/terminal/platform.h"

namespace kestrine::terminal {
namespace {

// All the keys decoded so far, as numbers, "0 72" for an extended key.
std::string Keys(KeyDecoder& decoder) {
  // TakeKey removes what it returns, so this empties the decoder, and a second call in the same
  // test sees just the keys decoded since.
  std::string keys;
  while (decoder.HasKey()) {
    if (!keys.empty()) keys += ' ';
    keys += std::to_string(decoder.TakeKey());
  }
  return keys;
}

struct Case {
  const char* name;
  std::string bytes;  // all arriving at once
  std::string keys;   // after the Escape timeout has passed
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class KeyDecoderCases : public ::testing::TestWithParam<Case> {};

TEST_P(KeyDecoderCases, DecodesTo) {
  KeyDecoder decoder;
  decoder.Feed(GetParam().bytes, 1000);
  // The feed time plus the timeout already counts as too late. Without this step a lone Escape
  // would stay pending and give no key.
  decoder.Expire(1000 + KeyDecoder::kEscapeTimeoutMs);
  EXPECT_EQ(Keys(decoder), GetParam().keys);
  EXPECT_FALSE(decoder.Deadline().has_value());
}

// The letter after a swallowed sequence shows where decoding resumes: "\x1b[15~x" gives just 120,
// the x. Strings holding a NUL need their explicit length, or they would end at it.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyDecoderCases,
    ::testing::Values(
        Case{"letters", "aZ9 ", "97 90 57 32"},
        Case{"f1_ss3", "\x1bOP", "0 59"},
        Case{"f2_ss3", "\x1bOQ", "0 60"},
        Case{"f3_ss3", "\x1bOR", "0 61"},
        Case{"f1_vt", "\x1b[11~", "0 59"},
        Case{"f2_vt", "\x1b[12~", "0 60"},
        Case{"f3_vt", "\x1b[13~", "0 61"},
        Case{"f1_linux_console", "\x1b[[A", "0 59"},
        Case{"f2_linux_console", "\x1b[[B", "0 60"},
        Case{"f3_linux_console", "\x1b[[C", "0 61"},
        Case{"up", "\x1b[A", "0 72"},
        Case{"down", "\x1b[B", "0 80"},
        Case{"right", "\x1b[C", "0 77"},
        Case{"left", "\x1b[D", "0 75"},
        Case{"up_application_mode", "\x1bOA", "0 72"},
        Case{"down_application_mode", "\x1bOB", "0 80"},
        Case{"right_application_mode", "\x1bOC", "0 77"},
        Case{"left_application_mode", "\x1bOD", "0 75"},
        Case{"ctrl_up_is_up", "\x1b[1;5A", "0 72"},
        Case{"ctrl_x", "\x18", "24"},
        Case{"enter_cr", "\r", "13"},
        Case{"enter_lf", "\n", "13"},
        Case{"enter_crlf_is_one_key", "\r\n", "13"},
        Case{"enter_cr_nul_is_one_key", std::string("\r\0", 2), "13"},
        Case{"two_enters", "\r\r", "13 13"},
        Case{"lf_lf", "\n\n", "13 13"},
        Case{"backspace_8", "\b", "8"},
        Case{"backspace_127", "\x7f", "127"},
        Case{"lone_escape", "\x1b", "27"},
        Case{"escape_escape", "\x1b\x1b", "27 27"},
        Case{"escape_then_arrow", "\x1b\x1b[A", "27 0 72"},
        Case{"escape_then_enter", "\x1b\r", "27 13"},
        Case{"nul_dropped", std::string("a\0b", 3), "97 98"},
        Case{"unknown_csi_swallowed", "\x1b[15~x", "120"},
        Case{"f4_swallowed", "\x1bOSx", "120"},
        Case{"linux_f5_swallowed", "\x1b[[Ex", "120"},
        Case{"mouse_like_swallowed", "\x1b[<0;12;5Mx", "120"},
        Case{"alt_key_swallowed", "\x1bxy", "121"},
        Case{"cut_off_by_new_escape", "\x1b[1\x1b[B", "0 80"},
        Case{"control_inside_sequence", "\x1b[1\rz", "13 122"},
        Case{"cut_off_at_the_end", "\x1b[1;", ""},
        Case{"overlong_sequence_dropped", "\x1b[11111111111111111111111111~x", "120"},
        Case{"utf8_to_cp437", "\xc3\xa9\xe2\x96\x88", "130 219"},
        Case{"utf8_not_in_code_page", "\xe2\x82\xac!", "33"},
        Case{"broken_utf8", "\xc3z\x80y", "122 121"}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

TEST(KeyDecoder, EscapeWaitsForTheRestOfASequence) {
  KeyDecoder decoder;
  decoder.Feed("\x1b", 100);
  EXPECT_FALSE(decoder.HasKey());
  ASSERT_TRUE(decoder.Deadline().has_value());
  EXPECT_EQ(*decoder.Deadline(), 100 + KeyDecoder::kEscapeTimeoutMs);
  decoder.Expire(100 + KeyDecoder::kEscapeTimeoutMs - 1);
  EXPECT_FALSE(decoder.HasKey());
  // The rest arrives in time: an arrow, no Escape.
  decoder.Feed("[", 120);
  // This byte comes 60 ms after the Escape but 40 ms after the "[". As an Escape expires within 50
  // ms in the next test, the wait must run from the latest byte of the sequence, not from its
  // start.
  decoder.Feed("A", 160);
  EXPECT_EQ(Keys(decoder), "0 72");
}

TEST(KeyDecoder, LoneEscapeBecomesAKeyOnceItsTimeIsUp) {
  KeyDecoder decoder;
  decoder.Feed("\x1b", 100);
  decoder.Expire(150);
  EXPECT_EQ(Keys(decoder), "27");
  EXPECT_FALSE(decoder.Deadline().has_value());
}

TEST(KeyDecoder, ABytePastTheTimeoutStartsAfresh) {
  KeyDecoder decoder;
  decoder.Feed("\x1b", 100);
  // Nothing called Expire, so Feed itself must settle the overdue Escape before it takes the new
  // bytes. These then count as plain keys, 91 and 65.
  decoder.Feed("[A", 400);  // the Escape was pressed alone; then two keys
  EXPECT_EQ(Keys(decoder), "27 91 65");
  decoder.Feed("\x1b[", 1000);
  decoder.Feed("A", 2000);  // a sequence cut off by time is dropped
  EXPECT_EQ(Keys(decoder), "65");
}

TEST(KeyDecoder, CrThenLfLaterIsStillOneEnter) {
  KeyDecoder decoder;
  decoder.Feed("\r", 0);
  decoder.Feed("\n", 5);
  // The CR is remembered across feeds, which swallowed the LF before this. The a ends that, so the
  // LF here is an Enter of its own.
  decoder.Feed("a\n", 6);
  EXPECT_EQ(Keys(decoder), "13 97 13");
}

TEST(KeyDecoder, ClearDropsKeysAndSequenceInProgress) {
  KeyDecoder decoder;
  decoder.Feed("ab\x1b[", 0);
  decoder.Clear();
  // Just 1 ms has passed, so without Clear this byte would complete an arrow and give "0 72".
  decoder.Feed("A", 1);
  EXPECT_EQ(Keys(decoder), "65");
  // An empty decoder returns 0 too, the value that starts an extended key, so HasKey has to be
  // asked first.
  EXPECT_EQ(decoder.TakeKey(), 0);
}

TEST(KeyDecoder, RandomBytesNeverLeaveHalfAnExtendedKey) {
  std::mt19937 random(59);
  std::uniform_int_distribution<int> byte(0, 255);
  const std::string alphabet = "\x1b\x1b[[O~;1ABCDPQR\r\n";
  std::uniform_int_distribution<int> pick(0, static_cast<int>(alphabet.size()) - 1), coin(0, 1);
  KeyDecoder decoder;
  int64_t now = 0;
  for (int round = 0; round < 5000; ++round) {
    const auto b = static_cast<uint8_t>(coin(random) ? byte(random) : alphabet[static_cast<std::size_t>(pick(random))]);
    // A step of 1 ms keeps a sequence going; one of 60 ms runs past the timeout and cuts it off.
    now += coin(random) ? 1 : 60;
    decoder.Feed(b, now);
    // Drained after every byte, so both halves of an extended key must come out of the same Feed.
    while (decoder.HasKey()) {
      if (decoder.TakeKey() == 0) {
        ASSERT_TRUE(decoder.HasKey()) << "an extended key without its scan code";
        const uint8_t scan = decoder.TakeKey();
        ASSERT_TRUE(scan == kScanF1 || scan == kScanF2 || scan == kScanF3 || scan == kScanUp || scan == kScanDown ||
                    scan == kScanLeft || scan == kScanRight)
            << int(scan);
      }
    }
  }
}

}  // namespace
}  // namespace kestrine::terminal
