// Whole calls on the test doubles with the caller's character set chosen by the settings file,
// the command line or the caller's terminal itself.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/call_rig.h"
#include "tests/support/utf8_capture.h"

namespace kestrine::testing {
namespace {

constexpr std::string_view kProbe = "\r\xE2\x8C\x82\x1b[6n\r   \r";

bool Contains(const std::string& haystack, std::string_view needle) {
  return haystack.find(needle) != std::string::npos;
}

std::size_t Occurrences(const std::string& text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

bool Logged(const CallRig& rig, std::string_view line) {
  for (const std::string& event : rig.LogEvents()) {
    if (Contains(event, line)) return true;
  }
  return false;
}

// A new caller signs on, plays his first hand and quits.
void ShortCall(CallRig& rig) {
  rig.SignOnNewCaller();
  rig.Caller("Q");
  rig.Caller("Y\r");
}

// A new caller signs on, plays a hand, holding all five, and quits.
void HandCall(CallRig& rig) {
  rig.SignOnNewCaller();
  rig.Caller("D");
  rig.Caller("\r");  // draws, holding every card
  rig.Caller("\r");  // the result
  rig.Caller("Q");
  rig.Caller("Y\r");
}

// The same call, on a line that reads code page 437 and on one that reads UTF-8: the virtual
// clock deals the same cards to both.
TEST(Utf8Call, IsTheCodePage437CallCharacterForCharacter) {
  CallRig cp437;
  HandCall(cp437);
  ASSERT_EQ(cp437.Run(), 0);
  CallRig utf8;
  HandCall(utf8);
  ASSERT_EQ(utf8.Run({"-U"}), 0);

  Utf8Capture read;
  read.FeedNew(utf8.Sent());
  ASSERT_TRUE(read.valid()) << "a byte that is no UTF-8 at " << read.firstBad();
  EXPECT_EQ(read.cp437(), cp437.Sent()) << "the same bytes once read back to code page 437";
  EXPECT_EQ(utf8.CallerView().Dump(), cp437.CallerView().Dump()) << "drawn by a code page 437 terminal model";
  // Each suit dealt came as its character, as often as its byte went to the other line.
  std::size_t suitsDealt = 0;
  for (const auto& [byte, character] : std::vector<std::pair<char, std::string_view>>{
           {'\x03', "\u2665"}, {'\x04', "\u2666"}, {'\x0F', "\u263C"}, {'\x06', "\u2660"}}) {
    const std::size_t dealt = Occurrences(cp437.Sent(), std::string(1, byte));
    suitsDealt += dealt;
    EXPECT_EQ(Occurrences(utf8.Sent(), character), dealt) << static_cast<int>(byte);
  }
  EXPECT_GT(suitsDealt, 0u);
  EXPECT_EQ(utf8.local.Dump(), cp437.local.Dump()) << "the sysop's screen is the same in both";
  EXPECT_EQ(utf8.SavedPlayers().size(), 1u);
}

struct ChoiceCase {
  const char* name;
  std::optional<std::string> settings;  // KESTRINE.INI, when there is one
  std::vector<std::string> arguments;
  std::string terminalAnswers;  // there before the door asks
  bool asked;
  bool utf8;
  std::string logLine;  // empty: none about the terminal
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

const std::vector<ChoiceCase> kChoiceCases = {
    {"NoSettingsFileIsCodePage437", std::nullopt, {}, "", false, false, ""},
    {"AutoAndAUtf8Terminal", "Charset = auto\n", {}, "\x1b[3;2R", true, true, "caller's terminal: UTF-8"},
    {"AutoAndACodePage437Terminal", "Charset = auto\n", {}, "\x1b[3;4R", true, false,
     "caller's terminal: code page 437"},
    {"AutoAndASilentTerminal", "Charset = auto\n", {}, "", true, false,
     "caller's terminal did not answer; code page 437"},
    {"AutoUnderMinusC", "Charset = auto\n", {"-C"}, "", false, false, ""},
    {"AutoUnderMinusU", "Charset = auto\n", {"-U"}, "", false, true, ""},
    {"Utf8InTheFile", "Charset = utf8\n", {}, "", false, true, ""},
    {"Utf8InTheFileUnderMinusC", "Charset = utf8\n", {"-C"}, "", false, false, ""},
    {"TheLastOfMinusUAndMinusC", "Charset = cp437\n", {"-C", "-U"}, "", false, true, ""},
};

class CharsetChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(CharsetChoice, IsMadeOnceBeforeTheAnsiNotice) {
  const ChoiceCase& c = GetParam();
  CallRig rig;
  if (c.settings) rig.dir.Write("KESTRINE.INI", *c.settings);
  rig.line.SendNow(c.terminalAnswers);
  ShortCall(rig);
  ASSERT_EQ(rig.Run(c.arguments), 0);

  const std::string& sent = rig.Sent();
  EXPECT_EQ(sent.starts_with(kProbe), c.asked);
  EXPECT_EQ(Contains(sent, "\x1b[6n"), c.asked) << "asked once at most";
  Utf8Capture read;
  read.FeedNew(sent);
  EXPECT_EQ(read.valid(), c.utf8);
  EXPECT_TRUE(Contains(sent, "requires ANSI Support"));
  // The call went its whole way on the caller's keys: the answer was no key of them.
  ASSERT_EQ(rig.SavedPlayers().size(), 1u);
  EXPECT_EQ(rig.SavedPlayers()[0].handsPlayed, 1);
  bool loggedTerminal = false;
  for (const std::string& event : rig.LogEvents()) loggedTerminal |= Contains(event, "caller's terminal");
  if (c.logLine.empty()) {
    EXPECT_FALSE(loggedTerminal);
  } else {
    EXPECT_TRUE(Logged(rig, c.logLine));
  }
}

INSTANTIATE_TEST_SUITE_P(Calls, CharsetChoice, ::testing::ValuesIn(kChoiceCases),
                         [](const ::testing::TestParamInfo<ChoiceCase>& param) { return param.param.name; });

// A character the caller types in UTF-8 is one key, however many bytes it takes: the call
// after an accented letter at the ANSI notice goes as the call after Enter there.
TEST(Utf8Call, TakesACallersCharacterOfTwoBytesAsOneKey) {
  CallRig enter;
  ShortCall(enter);
  ASSERT_EQ(enter.Run({"-U"}), 0);
  CallRig accent;
  accent.Caller("\xC3\xA9");
  accent.Caller("Y");
  accent.Caller("x");
  accent.Caller("\r");
  accent.Caller("\r");
  accent.Caller("\r");
  accent.Caller("10\r");
  accent.Caller("Q");
  accent.Caller("Y\r");
  ASSERT_EQ(accent.Run({"-U"}), 0);
  EXPECT_EQ(accent.Sent(), enter.Sent());
}

}  // namespace
}  // namespace kestrine::testing
