/*
 * Drives the results screen through a scripted caller and checks both what he saw and which
 * statuses the challenge file holds afterwards. Each test writes records, queues one look or key
 * for each prompt it expects, and only then calls ShowChallengeResults, which uses up that queue.
 * A run through the whole list needs one more Enter for the closing prompt; a run ended with Q
 * does not. Anna is the caller and player 1 throughout, so a record concerns her when either of
 * its numbers is 1.
 */
#include "door/challenge/challenge_results.h"

#include <gtest/gtest.h>

#include "tests/challenge/challenge_rig.h"

namespace kestrine::challenge {
namespace {

using testing::ChallengeRig;
using testing::MakeRecord;
using testing::Player;

// Compared with the raw bytes sent, so the colour sequence before the text has to match too.
constexpr const char* kNoMore = "\x1b[37m     NO MORE CHALLENGES FOUND   ";

enum class Side { Challengee, Challenger };
const char* SideName(Side side) { return side == Side::Challengee ? "AsChallengee" : "AsChallenger"; }

// What the caller sees of one record at its prompt.
struct View {
  // Slices of fixed width cut from the screen, so expected values need their padding: a name is
  // always 20 columns.
  std::string challenger, challengee, amount, own, opponent, newMark, outcome;
};

class ResultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rig.SetPlayers({Player("Anna Caller", 1000, 1), Player("Bob Short", 700, 2)}, "Anna Caller");
  }
  // Looks at the screen at the next prompt, then answers it.
  void LookAtNextRecord(std::vector<View>& views, std::string_view key = "\r") {
    // Only queues the look; views is filled later, while the results screen runs, and must outlive
    // that call.
    rig.LookThenType(
        [&] {
          views.push_back({rig.Text(52, 3, 20), rig.Text(52, 4, 20), rig.Text(53, 5, 14),
                           rig.Text(40, 8, 3), rig.Text(61, 8, 3), rig.Text(71, 5, 4),
                           rig.Text(44, 10, 34)});
        },
        key);
  }
  ChallengeRig rig;
};

// One stored status seen from one side of the challenge, with the status the file must hold after
// the caller has seen it.
struct ResultCase {
  uint8_t stored;
  Side side;
  uint8_t writtenBack;
  const char* outcome;
  bool hidden;  // the opponent's points show as XX and, for the challengee, NEW
};

void PrintTo(const ResultCase& c, std::ostream* os) {
  *os << "status " << int{c.stored} << (c.side == Side::Challengee ? " as the challengee" : " as the challenger")
      << ", written back as " << int{c.writtenBack};
}

class ResultsViewTest : public ResultsTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(ResultsViewTest, ShowsTheCallersSideAndMarksWhatHeHasSeen) {
  const ResultCase& c = GetParam();
  // Challenger scored 25, challengee 26 (0 while waiting, as the door stores it).
  const bool waiting = c.stored % 10 == 9;
  // 9 and 19 both leave 9 when divided by ten, so both count as waiting and get 0 points here.
  const uint8_t challengeePoints = waiting ? 0 : 26;
  // The caller is number 1, so her side is chosen by which of the two places the 1 takes.
  ChallengeRecord record = c.side == Side::Challengee ? MakeRecord(1, 2, 1500, c.stored, 25, challengeePoints)
                                                      : MakeRecord(2, 1, 1500, c.stored, 25, challengeePoints);
  rig.WriteChallenges({record});
  std::vector<View> views;
  LookAtNextRecord(views);
  // The record's own prompt is answered by the look above; this Enter answers the one under the
  // closing line.
  rig.Type("\r");
  ShowChallengeResults(rig.context);

  ASSERT_EQ(views.size(), 1u);
  const View& v = views[0];
  const bool asChallengee = c.side == Side::Challengee;
  EXPECT_EQ(v.challenger, asChallengee ? "Bob Short           " : "Anna Caller         ");
  EXPECT_EQ(v.challengee, asChallengee ? "Anna Caller         " : "Bob Short           ");
  EXPECT_EQ(v.amount, "      1,500.00");
  // The outcome texts are 33 or 34 characters long and the slice is 34, so only the text's own
  // length is compared.
  EXPECT_EQ(v.outcome.substr(0, std::string_view(c.outcome).size()), c.outcome);
  // The space after the digits proves that the number ends there: "26 " would not match a leftover
  // third digit.
  const std::string own = std::to_string(asChallengee ? challengeePoints : 25) + " ";
  const std::string opponent = std::to_string(asChallengee ? 25 : challengeePoints) + " ";
  EXPECT_EQ(v.own.substr(0, own.size()), own);
  if (c.hidden) {
    EXPECT_EQ(v.opponent.substr(0, 2), "XX");
  } else {
    EXPECT_EQ(v.opponent.substr(0, opponent.size()), opponent);
  }
  EXPECT_EQ(v.newMark, c.hidden && asChallengee ? " NEW" : "    ");
  // Read back from the file, so this proves that the mark was stored and not just shown.
  EXPECT_EQ(rig.Statuses(), (std::vector<uint8_t>{c.writtenBack}));
  EXPECT_TRUE(rig.Sent(kNoMore));
  EXPECT_EQ(rig.titleRedraws, 1);
}

constexpr const char* kWaitingText = "Waiting - Hasn't Been Challenged ";
constexpr const char* kRefusedText = "Too Bad...Challengee HAS REFUSED  ";
constexpr const char* kWonText = "$$$  YOU WON THE BATTLE  $$$     ";
constexpr const char* kLostText = "   OPPONENT WON --YOU LOST!!!     ";
constexpr const char* kTieText = "oooohh IT WAS A TIE, NOBODY WINS ";

// Seeing a result adds ten once for each side. The challengee turns 8 into 18 and 9 into 19; the
// challenger turns 15 to 18 into 25 to 28; the other pairs stay as they are. The outcome must come
// from the status and not from the points: each played row holds 25 against 26, yet 15 and 25 show
// a tie. 16 is a win for the challenger and 17 one for the challengee.
INSTANTIATE_TEST_SUITE_P(
    ByStoredStatus, ResultsViewTest,
    ::testing::Values(ResultCase{9, Side::Challengee, 19, kWaitingText, true},
                      ResultCase{9, Side::Challenger, 9, kWaitingText, true},
                      ResultCase{19, Side::Challengee, 19, kWaitingText, true},
                      ResultCase{19, Side::Challenger, 19, kWaitingText, true},
                      ResultCase{8, Side::Challengee, 18, kRefusedText, false},
                      ResultCase{8, Side::Challenger, 8, kRefusedText, false},
                      ResultCase{18, Side::Challengee, 18, kRefusedText, false},
                      ResultCase{18, Side::Challenger, 28, kRefusedText, false},
                      ResultCase{15, Side::Challengee, 15, kTieText, false},
                      ResultCase{15, Side::Challenger, 25, kTieText, false},
                      ResultCase{25, Side::Challenger, 25, kTieText, false},
                      ResultCase{16, Side::Challengee, 16, kLostText, false},
                      ResultCase{16, Side::Challenger, 26, kWonText, false},
                      ResultCase{26, Side::Challenger, 26, kWonText, false},
                      ResultCase{17, Side::Challengee, 17, kWonText, false},
                      ResultCase{17, Side::Challenger, 27, kLostText, false},
                      ResultCase{27, Side::Challengee, 27, kWonText, false},
                      ResultCase{28, Side::Challenger, 28, kRefusedText, false}),
    [](const ::testing::TestParamInfo<ResultCase>& param) {
      // Gives names such as 9AsChallengee. Test names must be unique, so a pair of status and side
      // can stand in the table only once.
      return std::to_string(param.param.stored) + SideName(param.param.side);
    });

// The box over the panel with its fields empty, the closing line in white in its status line
// and the plain Enter prompt; the picture's stray j stays black on black.
TEST_F(ResultsTest, NoChallengeShowsTheEmptyBoxAndTheClosingLineAtOnce) {
  // The record is between players 2 and 3, so it must be passed over for Anna and keep its 9.
  rig.WriteChallenges({MakeRecord(2, 3, 10, 9)});
  terminal::ScreenModel shown;
  // The model is copied at the prompt, because the menu is drawn over the panel after Enter. One
  // key is enough, as no record stops the list first.
  rig.LookThenType([&] { shown = rig.Screen().model(); }, "\r");
  ShowChallengeResults(rig.context);
  EXPECT_TRUE(kestrine::testing::ScreenMatches(shown, R"(
                                 ╔═══════════════Results:══════════════════╗
                                 ║   Challenger ->                         ║
                                 ║   Challengee ->                         ║
                                 ║   Amount     ->$                        ║
                                 ╠════════════════════╦════════════════════╣
                                 ║  --  YOU -- Rec'd  ║  -Opponent- Rec'd  ║
                                 ║        Points      ║        Points      ║
                                 ╚════════════════════╩════════════════════╝
                                 jSTATUS:       NO MORE CHALLENGES FOUND

                          Press Enter to Continue)"));
  EXPECT_EQ(kestrine::testing::Attributes(shown, 34, 10, 1), "00");
  // The 24 columns from 49 on are exactly the words NO MORE CHALLENGES FOUND.
  EXPECT_EQ(kestrine::testing::Attributes(shown, 49, 10, 24), kestrine::testing::AttributeRun("07", 24));
  EXPECT_FALSE(rig.Sent("Press <ENTER> to Continue <Q> Quit"));
  EXPECT_EQ(rig.Statuses(), (std::vector<uint8_t>{9}));
}

TEST_F(ResultsTest, QEndsTheListAndRecordsShownKeepTheirMarks) {
  // All three are addressed to Anna, so each would be marked if the list reached it.
  rig.WriteChallenges({MakeRecord(1, 2, 10, 9), MakeRecord(1, 2, 20, 9), MakeRecord(1, 2, 30, 8)});
  std::vector<View> views;
  LookAtNextRecord(views, "\r");
  LookAtNextRecord(views, "q");
  ShowChallengeResults(rig.context);
  EXPECT_EQ(views.size(), 2u);
  // The second record is marked although Q answered its prompt; the third was never reached and
  // keeps 8 instead of becoming 18. The outer parentheses keep the commas in the braces from
  // splitting the macro's arguments.
  EXPECT_EQ(rig.Statuses(), (std::vector<uint8_t>{19, 19, 8}));
  EXPECT_FALSE(rig.Sent(kNoMore));
  EXPECT_EQ(rig.titleRedraws, 1);
}

TEST_F(ResultsTest, EachRecordWritesOverThePreviousOne) {
  // Bob's challenge waits for Anna (NEW, XX), then Anna's own, played one.
  rig.SetPlayers({Player("Anna Caller", 1000, 1), Player("Bob Short", 700, 2),
                  Player("Christopher Longname-Smith", 700, 3)},
                 "Anna Caller");
  // The first record fills the fields with long values and the second has shorter ones, so
  // anything not overwritten would show. The 123 points must stay hidden while the challenge
  // waits.
  rig.WriteChallenges({MakeRecord(1, 3, 10, 9, 123), MakeRecord(2, 1, 20, 17, 4, 100)});
  std::vector<View> views;
  LookAtNextRecord(views);
  LookAtNextRecord(views);
  rig.Type("\r");
  ShowChallengeResults(rig.context);
  ASSERT_EQ(views.size(), 2u);
  // The name is cut at 20 characters, the width of its field.
  EXPECT_EQ(views[0].challenger, "Christopher Longname");
  EXPECT_EQ(views[0].newMark, " NEW");
  EXPECT_EQ(views[0].opponent, "XX ");
  EXPECT_EQ(views[1].challenger, "Anna Caller         ");
  EXPECT_EQ(views[1].newMark, "    ");
  // One digit followed by two blanks: the whole field of three columns is written, not just the
  // digit.
  EXPECT_EQ(views[1].own, "4  ");
  EXPECT_EQ(views[1].opponent, "100");
  EXPECT_EQ(views[1].outcome, "   OPPONENT WON --YOU LOST!!!     ");
  // Anna is the challengee of the first record, so 9 becomes 19, and the challenger of the second,
  // so 17 becomes 27.
  EXPECT_EQ(rig.Statuses(), (std::vector<uint8_t>{19, 27}));
}

TEST_F(ResultsTest, PlayersNoEntryCarriesShowTheStandIn) {
  // No player in the table has number 99, while the challengee is Anna, so the record is still
  // listed.
  rig.WriteChallenges({MakeRecord(1, 99, 10, 8)});
  std::vector<View> views;
  LookAtNextRecord(views);
  rig.Type("\r");
  ShowChallengeResults(rig.context);
  ASSERT_EQ(views.size(), 1u);
  EXPECT_EQ(views[0].challenger, "Unknown Player      ");
}

}  // namespace
}  // namespace kestrine::challenge
