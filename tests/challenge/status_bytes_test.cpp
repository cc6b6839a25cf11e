// Every one of the 256 status bytes on the screens that read it. A challenge file can hold any
// byte, so what the results list, the answers and the start-up report do with each one is
// pinned here, the bytes that are no status included.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "door/challenge/answer_challenges.h"
#include "door/challenge/challenge_file.h"
#include "door/challenge/challenge_results.h"
#include "door/challenge/challenge_scan.h"
#include "tests/challenge/challenge_rig.h"
#include "tests/support/real_files.h"

namespace kestrine::challenge {
namespace {

// When a damaged file's later copies are dated.
constexpr DateTime kNow{2026, 12, 22, 11, 48, 0, 0};

using testing::ChallengeRig;
using testing::kPlayContest;
using testing::MakeRecord;
using testing::Player;

constexpr int16_t kAnna = 1;  // the caller
constexpr int16_t kBob = 2;
constexpr uint8_t kChallengerPoints = 25;
constexpr uint8_t kChallengeePoints = 26;

enum class Side { Challengee, Challenger, Both };

// The outcome line the caller sees for a byte.
enum class Shown {
  Nothing,   // blanks
  AsStored,  // the outcome of the byte's last digit
  Reversed,  // the same with won and lost changed round
};

// A run of bytes the results list treats alike from one side.
struct ByteRange {
  Side side;
  int first, last;
  int added;  // what the look adds to the byte written back
  Shown shown;
  bool hidden;  // the opponent's points show as XX and, for the challengee alone, NEW
};

void PrintTo(const ByteRange& range, std::ostream* out) {
  *out << "bytes " << range.first;
  if (range.last != range.first) *out << " to " << range.last;
}

std::string RangeName(const ::testing::TestParamInfo<ByteRange>& info) {
  const ByteRange& range = info.param;
  const char* side = range.side == Side::Challengee   ? "AsChallengee"
                     : range.side == Side::Challenger ? "AsChallenger"
                                                      : "AsBoth";
  std::string name = side + std::to_string(range.first);
  if (range.last != range.first) name += "To" + std::to_string(range.last);
  return name;
}

// The 34 cells of the outcome line; the shorter texts leave the last one blank.
std::string OutcomeLine(int digit, Shown shown) {
  if (shown == Shown::Reversed && digit == 6) {
    digit = 7;
  } else if (shown == Shown::Reversed && digit == 7) {
    digit = 6;
  }
  std::string line;
  switch (shown == Shown::Nothing ? 0 : digit) {
    case 5: line = "oooohh IT WAS A TIE, NOBODY WINS"; break;
    case 6: line = "   OPPONENT WON --YOU LOST!!!"; break;
    case 7: line = "$$$  YOU WON THE BATTLE  $$$"; break;
    case 8: line = "Too Bad...Challengee HAS REFUSED"; break;
    case 9: line = "Waiting - Hasn't Been Challenged"; break;
  }
  line.resize(34, ' ');
  return line;
}

class ResultsByteTest : public ::testing::TestWithParam<ByteRange> {};

TEST_P(ResultsByteTest, ShowsAndMarksEveryByteOfTheRange) {
  const ByteRange& range = GetParam();
  for (int byte = range.first; byte <= range.last; ++byte) {
    SCOPED_TRACE(::testing::Message() << "status " << byte);
    ChallengeRig rig;
    rig.SetPlayers({Player("Anna Caller", 1000, kAnna), Player("Bob Short", 700, kBob)}, "Anna Caller");
    const int16_t challengee = range.side == Side::Challenger ? kBob : kAnna;
    const int16_t challenger = range.side == Side::Challengee ? kBob : kAnna;
    rig.WriteChallenges({MakeRecord(challengee, challenger, 10, static_cast<uint8_t>(byte), kChallengerPoints,
                                    kChallengeePoints)});
    std::string own, opponent, newMark, outcome;
    rig.LookThenType(
        [&] {
          own = rig.Text(40, 8, 3);
          opponent = rig.Text(61, 8, 3);
          newMark = rig.Text(71, 5, 4);
          outcome = rig.Text(44, 10, 34);
        },
        "\r");
    rig.Type("\r");
    ShowChallengeResults(rig.context);

    EXPECT_EQ(rig.Statuses(), (std::vector<uint8_t>{static_cast<uint8_t>(byte + range.added)}));
    EXPECT_EQ(outcome, OutcomeLine(byte % 10, range.shown));
    switch (range.side) {
      case Side::Challengee:
        EXPECT_EQ(own, "26 ");
        EXPECT_EQ(opponent, range.hidden ? "XX " : "25 ");
        EXPECT_EQ(newMark, range.hidden ? " NEW" : "    ");
        break;
      case Side::Challenger:
        EXPECT_EQ(own, "25 ");
        EXPECT_EQ(opponent, range.hidden ? "XX " : "26 ");
        EXPECT_EQ(newMark, "    ");
        break;
      case Side::Both:
        // His own points as the challengee are written first and then overwritten.
        EXPECT_EQ(own, "25 ");
        EXPECT_EQ(opponent, range.hidden ? "XX " : "   ");
        EXPECT_EQ(newMark, "    ");
        break;
    }
  }
}

// Every byte from 0 to 255 once for each side. 5-9, 15-19 and 25-29 are statuses; the
// challengee sees no outcome for any other byte.
const std::vector<ByteRange> kChallengeeRanges = {
    {Side::Challengee, 0, 4, 10, Shown::Nothing, false},
    {Side::Challengee, 5, 8, 10, Shown::AsStored, false},
    {Side::Challengee, 9, 9, 10, Shown::AsStored, true},
    {Side::Challengee, 10, 14, 0, Shown::Nothing, false},
    {Side::Challengee, 15, 18, 0, Shown::AsStored, false},
    {Side::Challengee, 19, 19, 0, Shown::AsStored, true},
    {Side::Challengee, 20, 24, 0, Shown::Nothing, false},
    {Side::Challengee, 25, 28, 0, Shown::AsStored, false},
    {Side::Challengee, 29, 29, 0, Shown::AsStored, true},
    {Side::Challengee, 30, 255, 0, Shown::Nothing, false},
};

INSTANTIATE_TEST_SUITE_P(Challengee, ResultsByteTest, ::testing::ValuesIn(kChallengeeRanges), RangeName);

// 20 becomes 30, which the end of the call drops; 35-39 show their last digit the way the
// challengee would see it.
const std::vector<ByteRange> kChallengerRanges = {
    {Side::Challenger, 0, 4, 0, Shown::Nothing, false},
    {Side::Challenger, 5, 8, 0, Shown::Reversed, false},
    {Side::Challenger, 9, 9, 0, Shown::Reversed, true},
    {Side::Challenger, 10, 10, 0, Shown::Nothing, false},
    {Side::Challenger, 11, 14, 10, Shown::Nothing, false},
    {Side::Challenger, 15, 18, 10, Shown::Reversed, false},
    {Side::Challenger, 19, 19, 0, Shown::Reversed, true},
    {Side::Challenger, 20, 20, 10, Shown::Nothing, false},
    {Side::Challenger, 21, 24, 0, Shown::Nothing, false},
    {Side::Challenger, 25, 28, 0, Shown::Reversed, false},
    {Side::Challenger, 29, 29, 0, Shown::Reversed, true},
    {Side::Challenger, 30, 34, 0, Shown::Nothing, false},
    {Side::Challenger, 35, 39, 0, Shown::AsStored, false},
    {Side::Challenger, 40, 255, 0, Shown::Nothing, false},
};

INSTANTIATE_TEST_SUITE_P(Challenger, ResultsByteTest, ::testing::ValuesIn(kChallengerRanges), RangeName);

// A record naming the caller on both sides is shown as the challenger sees it. The
// challengee's mark comes first and takes every byte below 10, which the challenger's look
// leaves alone; the challenger's look takes the rest.
std::vector<ByteRange> BothSides() {
  std::vector<ByteRange> ranges = kChallengerRanges;
  for (ByteRange& range : ranges) {
    range.side = Side::Both;
    if (range.last < 10) range.added = 10;
  }
  return ranges;
}

INSTANTIATE_TEST_SUITE_P(Both, ResultsByteTest, ::testing::ValuesIn(BothSides()), RangeName);

// One record of each byte, addressed to the caller, challenged by Bob.
std::vector<ChallengeRecord> EveryByteForAnna() {
  std::vector<ChallengeRecord> records;
  for (int byte = 0; byte <= 255; ++byte) {
    records.push_back(MakeRecord(kAnna, kBob, 1 + byte, static_cast<uint8_t>(byte), kChallengerPoints));
  }
  return records;
}

class EveryByteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rig.SetPlayers({Player("Anna Caller", 1000, kAnna), Player("Bob Short", 700, kBob)}, "Anna Caller");
    rig.WriteChallenges(EveryByteForAnna());
  }
  ChallengeRig rig;
};

TEST_F(EveryByteTest, OnlyNineAndNineteenAreOfferedToAnswer) {
  std::vector<std::string> offered;
  for (int answer = 0; answer < 2; ++answer) {
    rig.LookThenType([&] { offered.push_back(rig.Text(50, 6, 8)); }, answer == 0 ? "n" : "n\r");
  }
  AnswerChallenges(rig.context);
  EXPECT_EQ(offered, (std::vector<std::string>{"$ 10.00 ", "$ 20.00 "}));
  std::vector<uint8_t> expected;
  for (int byte = 0; byte <= 255; ++byte) expected.push_back(byte == 9 || byte == 19 ? 8 : static_cast<uint8_t>(byte));
  EXPECT_EQ(rig.Statuses(), expected);
  EXPECT_EQ(rig.TimesSent("You have been challenged by:"), 2u);
}

TEST_F(EveryByteTest, OnlyNineAndNineteenAreReportedAtStartUp) {
  ASSERT_TRUE(ScanWaitingChallenges(rig.terminal, rig.files, rig.dir.path(), rig.table).ok());
  EXPECT_EQ(rig.TimesSent("FOUND ->"), 2u);
  EXPECT_EQ(rig.Text(1, 6, 70), " FOUND -> Bob Short            has Challenged you for $          10.00");
  EXPECT_EQ(rig.Text(1, 8, 70), " FOUND -> Bob Short            has Challenged you for $          20.00");
}

TEST_F(EveryByteTest, TheEndOfTheCallKeepsTheBytesUpTo20InOrder) {
  const std::string before = rig.dir.Read("kestchal.pok");
  ASSERT_TRUE(RewriteChallengeFile(rig.files, rig.dir.path(), kNow).status.ok());
  EXPECT_EQ(rig.dir.Read("kestchal.pok"), before.substr(0, 21 * kChallengeRecordSize));
}

// Both waiting stages take each answer alike: accepting settles the record as seen by the
// challengee, refusing and skipping write it back as new.
struct AnswerCase {
  const char* name;
  uint8_t stored;
  std::string keys;
  uint8_t written;
};

void PrintTo(const AnswerCase& c, std::ostream* out) { *out << c.name; }

class AnswerByStageTest : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(AnswerByStageTest, WritesTheAnswer) {
  const AnswerCase& c = GetParam();
  ChallengeRig rig;
  rig.SetPlayers({Player("Anna Caller", 1000, kAnna), Player("Bob Short", 700, kBob)}, "Anna Caller");
  rig.WriteChallenges({MakeRecord(kAnna, kBob, 100, c.stored, 0)});
  rig.Type(c.keys);
  AnswerChallenges(rig.context);
  EXPECT_EQ(rig.Statuses(), (std::vector<uint8_t>{c.written}));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, AnswerByStageTest,
    ::testing::Values(AnswerCase{"NewAccepted", 9, "y" + kPlayContest + "\r", 15},
                      AnswerCase{"SeenAccepted", 19, "y" + kPlayContest + "\r", 15},
                      AnswerCase{"NewRefused", 9, "n\r", 8},
                      AnswerCase{"SeenRefused", 19, "n\r", 8},
                      AnswerCase{"NewSkipped", 9, "s\r", 9},
                      AnswerCase{"SeenSkipped", 19, "s\r", 9}),
    [](const ::testing::TestParamInfo<AnswerCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace kestrine::challenge
