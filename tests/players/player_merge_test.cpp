// A save merges this call's changes into the player file as another node left it.
#include "door/players/player_merge.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/players/player_fixtures.h"

namespace kestrine::players {
namespace {

using testing::Player;

// The caller is picked out by record number, not by position: the order test below moves this
// record to the end of the table and still passes 1.
constexpr int16_t kCaller = 1;

// The file as the call read it: the caller (1) and two others.
std::vector<PlayerRecord> Base() {
  // The counters, the largest amounts and the minutes all start above zero, so a case can tell a
  // change added to the stored value from a value simply copied over it.
  PlayerRecord caller = Player("CALLER", 500, 1);
  caller.handsPlayed = 10;
  caller.handsWon = 4;
  caller.gamesPlayed = 3;
  caller.largestWin = Real48::FromDouble(40);
  caller.largestLoss = Real48::FromDouble(30);
  caller.minutesLeft = 20;
  caller.lastDate.Assign("12-21");
  return {caller, Player("ANNE", 700, 2), Player("BERT", 300, 3)};
}

// One merge scenario. The edits in mine, others and expected each start from their own copy of the
// same file as read, so expected spells out the whole merged result relative to that file,
// including what the other node saved.
struct MergeCase {
  // Also becomes the test's name in the suite, so it must be unique and hold just letters, digits
  // or underscores, as GoogleTest requires.
  std::string name;
  // What this call did to its copy, and what other nodes saved meanwhile.
  std::function<void(std::vector<PlayerRecord>&)> mine;
  // Produces the disk contents that the merge finds when it saves.
  std::function<void(std::vector<PlayerRecord>&)> others;
  std::function<void(std::vector<PlayerRecord>&)> expected;  // applied to the file as read
  // The file as the call read it, when it is not Base().
  std::function<void(std::vector<PlayerRecord>&)> asRead = [](std::vector<PlayerRecord>&) {};
};

class MergeTest : public ::testing::TestWithParam<MergeCase> {};

TEST_P(MergeTest, KeepsBothNodesChanges) {
  const MergeCase& c = GetParam();
  std::vector<PlayerRecord> read = Base();
  // Has to run before the three copies are taken. Applied later, its edit would look like a change
  // made by one side instead of the state both sides began with.
  c.asRead(read);
  std::vector<PlayerRecord> mine = read, disk = read, expected = read;
  c.mine(mine);
  c.others(disk);
  c.expected(expected);
  // The first three arguments are the disk, the file as read and this call's copy. They share one
  // type, so swapping two of them would still compile and would turn one side's changes into the
  // other's.
  EXPECT_EQ(testing::FileBytes(MergePlayers(disk, read, mine, kCaller)), testing::FileBytes(expected));
}

// For a case where no other node saved anything, so the disk still equals the file as read.
auto Nothing = [](std::vector<PlayerRecord>&) {};

INSTANTIATE_TEST_SUITE_P(
    Saves, MergeTest,
    ::testing::Values(
        MergeCase{"ALoneNodeWritesWhatItHolds",
                  [](auto& p) {
                    // The fraction matters: with an unchanged disk the saved bank must match
                    // 512.37 to the last bit, so rounding left over from working out a difference
                    // would fail here.
                    p[0].bank = Real48::FromDouble(512.37);
                    p[0].handsPlayed = 14;
                    p[0].minutesLeft = 11;
                    p[0].lastDate.Assign("12-22");
                  },
                  Nothing,
                  [](auto& p) {
                    // The date and the minutes are taken over as they stand, since nothing on the
                    // disk competes with them.
                    p[0].bank = Real48::FromDouble(512.37);
                    p[0].handsPlayed = 14;
                    p[0].minutesLeft = 11;
                    p[0].lastDate.Assign("12-22");
                  }},
        MergeCase{"TheCallersPlayAddsToAnotherNodesPayment",
                  // He lost 50 at the table here while a challenge on another node paid him 200.
                  [](auto& p) {
                    // The call moved the bank by 450 - 500 = -50, and that movement is what has to
                    // reach the disk.
                    p[0].bank = Real48::FromDouble(450);
                    p[0].handsPlayed = 12;
                    p[0].handsWon = 5;
                  },
                  [](auto& p) {
                    p[0].bank = Real48::FromDouble(700);
                    p[0].challengeEarnings = Real48::FromDouble(200);
                  },
                  [](auto& p) {
                    // 700 on the disk plus this call's -50 gives 650. Writing either side's bank
                    // unchanged would lose the payment (450) or the loss at the table (700).
                    p[0].bank = Real48::FromDouble(650);
                    p[0].challengeEarnings = Real48::FromDouble(200);
                    p[0].handsPlayed = 12;
                    p[0].handsWon = 5;
                  }},
        MergeCase{"LargestWinAndLossAreTheLargerOfBoth",
                  [](auto& p) {
                    p[0].largestWin = Real48::FromDouble(90);
                    // Below the 30 that was read, so this side must not pull the stored largest
                    // loss down.
                    p[0].largestLoss = Real48::FromDouble(10);
                  },
                  [](auto& p) {
                    p[0].largestWin = Real48::FromDouble(60);
                    p[0].largestLoss = Real48::FromDouble(80);
                  },
                  [](auto& p) {
                    // Extremes are compared, not added up: the win is the larger of 90 and 60.
                    // Adding this call's rise of 50 to the disk's 60 would give 110, a win that
                    // never happened.
                    p[0].largestWin = Real48::FromDouble(90);
                    p[0].largestLoss = Real48::FromDouble(80);
                  }},
        MergeCase{"CountersWrapAsTheDoorCountsThem",
                  [](auto& p) { p[0].handsPlayed = 3; },  // 10 + 65529 hands, wrapped
                  [](auto& p) { p[0].handsPlayed = 20; },
                  [](auto& p) { p[0].handsPlayed = 13; }},
        MergeCase{"AnotherPlayerGetsOnlyTheMoneyTheCallMoved",
                  // A challenge settled here paid Anne 100; her own call meanwhile played hands.
                  [](auto& p) {
                    // Anne was read with 700, so this call moved her bank by +100.
                    p[1].bank = Real48::FromDouble(800);
                    p[1].challengeEarnings = Real48::FromDouble(100);
                    p[1].handsPlayed = 99;  // a stale copy's fields never reach the disk
                  },
                  [](auto& p) {
                    p[1].bank = Real48::FromDouble(650);
                    p[1].handsPlayed = 7;
                    p[1].minutesLeft = 5;
                  },
                  [](auto& p) {
                    // 650 on the disk plus the 100 moved here gives 750. Her hands and minutes
                    // stay at 7 and 5 because for anyone but the caller only money is carried
                    // over.
                    p[1].bank = Real48::FromDouble(750);
                    p[1].challengeEarnings = Real48::FromDouble(100);
                    p[1].handsPlayed = 7;
                    p[1].minutesLeft = 5;
                  }},
        MergeCase{"AnotherNodesNewPlayerIsKept",
                  [](auto& p) { p[0].bank = Real48::FromDouble(510); },
                  [](auto& p) { p.push_back(Player("NEWCOMER", 500, 4)); },
                  [](auto& p) {
                    // Number 4 is absent from this call's copy because it was absent when the file
                    // was read, so its absence must not be taken for a deletion.
                    p[0].bank = Real48::FromDouble(510);
                    p.push_back(Player("NEWCOMER", 500, 4));
                  }},
        MergeCase{"ThisCallsNewPlayerIsAdded",
                  [](auto& p) { p.push_back(Player("ME TOO", 500, 5)); },
                  [](auto& p) { p.push_back(Player("NEWCOMER", 500, 4)); },
                  [](auto& p) {
                    // This call's records come first in their own order, and those found only on
                    // the disk follow. That is why number 5 stands before number 4.
                    p.push_back(Player("ME TOO", 500, 5));
                    p.push_back(Player("NEWCOMER", 500, 4));
                  }},
        MergeCase{"ARecordRemovedFromTheDiskStaysRemoved",
                  [](auto& p) { p[2].bank = Real48::FromDouble(350); },
                  [](auto& p) { p.erase(p.begin() + 2); },
                  [](auto& p) { p.erase(p.begin() + 2); }},
        MergeCase{"RepeatedNumbersKeepEveryRecord",
                  [](auto& p) { p[1].bank = Real48::FromDouble(710); },
                  [](auto& p) { p[2].bank = Real48::FromDouble(333); },
                  [](auto& p) {
                    // Anne and Bert both carry number 2 in this case. A merge that looked records
                    // up by number alone would reach the same one twice, so one bank change would
                    // be lost or land on the wrong player.
                    p[1].bank = Real48::FromDouble(710);
                    p[2].bank = Real48::FromDouble(333);
                  },
                  [](auto& p) { p[2].number = 2; }}),
    [](const ::testing::TestParamInfo<MergeCase>& param) { return param.param.name; });

TEST(MergeOrder, KeepsTheCallsOrderSoALoneNodeWritesItsRankedTable) {
  std::vector<PlayerRecord> mine = Base();
  // Gives the order Bert, Anne, caller. The result must follow it although the disk still has the
  // caller first, or a freshly ranked table would be saved unranked.
  std::swap(mine[0], mine[2]);
  EXPECT_EQ(testing::FileBytes(MergePlayers(Base(), Base(), mine, kCaller)), testing::FileBytes(mine));
}

TEST(NextPlayerNumber, IsOneMoreThanTheHighestEvenAfterADelete) {
  EXPECT_EQ(NextPlayerNumber({}), 1);
  // Two players remain, numbered 1 and 3. Counting them and adding one would hand out 3 again and
  // leave two records with the same number; the highest plus one gives 4.
  EXPECT_EQ(NextPlayerNumber({Player("A", 1, 1), Player("C", 1, 3)}), 4);
}

}  // namespace
}  // namespace kestrine::players
