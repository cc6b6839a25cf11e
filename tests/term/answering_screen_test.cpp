// kestrine-term's answer to a cursor-position request, as a BBS terminal gives it: the door's
// probe of the caller's character set reads the column it names.
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "door/terminal/screen_model.h"
#include "term/answering_screen.h"

namespace kestrine::term {
namespace {

struct AnswerCase {
  const char* name;
  std::vector<std::string_view> reads;  // the line's bytes, as they came in reads
  std::string_view answered;
};

class AnsweringScreenTest : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(AnsweringScreenTest, AnswersWithTheCursorWhereTheRequestStands) {
  terminal::ScreenModel model;
  AnsweringScreen screen(model);
  for (std::string_view bytes : GetParam().reads) screen.Feed(bytes);
  EXPECT_EQ(screen.TakeAnswers(), GetParam().answered);
  EXPECT_EQ(screen.TakeAnswers(), "") << "each answer is given once";
}

INSTANTIATE_TEST_SUITE_P(
    Requests, AnsweringScreenTest,
    ::testing::Values(
        AnswerCase{"AtHome", {"\x1b[6n"}, "\x1b[1;1R"},
        AnswerCase{"AfterAPlaceAndText", {"\x1b[2J\x1b[5;10Hab\x1b[6n"}, "\x1b[5;12R"},
        // What the door's probe sends: a UTF-8 character is three code page 437 glyphs here.
        AnswerCase{"AThreeByteCharacterMovesThreeColumns", {"\x1b[1;1H\xe2\x94\x80\x1b[6n"}, "\x1b[1;4R"},
        AnswerCase{"TheLastColumnWrapsAtOnce", {"\x1b[3;80Hx\x1b[6n"}, "\x1b[4;1R"},
        AnswerCase{"TwoRequestsInOrder", {"\x1b[6n\x1b[25;80H\x1b[6n"}, "\x1b[1;1R\x1b[25;80R"},
        AnswerCase{"ARequestSplitAcrossReads", {"\x1b[2;3H\x1b", "[6", "n"}, "\x1b[2;3R"},
        AnswerCase{"APrivateRequestIsNotAnswered", {"\x1b[?6n"}, ""},
        AnswerCase{"AStatusRequestIsNotAnswered", {"\x1b[5n\x1b[n"}, ""}),
    [](const ::testing::TestParamInfo<AnswerCase>& param) { return param.param.name; });

TEST(AnsweringScreen, TheRequestLeavesNothingOnTheScreenAndTheRestIsDrawn) {
  terminal::ScreenModel model;
  AnsweringScreen screen(model);
  screen.Feed("ab\x1b[6ncd\x1b[1;31mX");
  EXPECT_EQ(model.RowText(1).substr(0, 6), "abcdX ");
  EXPECT_EQ(model.At(5, 1).attribute, 0x0C) << "the colour sequence after it still applies";
}

}  // namespace
}  // namespace kestrine::term
