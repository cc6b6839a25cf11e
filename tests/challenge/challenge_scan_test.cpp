/*
 * Runs the scan for waiting challenges against a challenge file in a temporary directory and
 * checks both the bytes sent and the screen they produce. The fixture makes Anna the caller with
 * number 1, so records whose first number is 1 are addressed to her. A test writes its records
 * before it calls Scan, which tells only whether the file could be worked through.
 */
#include "door/challenge/challenge_scan.h"

#include <gtest/gtest.h>

#include "door/challenge/challenge_names.h"
#include "tests/challenge/challenge_rig.h"

namespace kestrine::challenge {
namespace {

using testing::ChallengeRig;
using testing::MakeRecord;
using testing::Player;

class ScanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rig.SetPlayers({Player("Anna Caller", 1000, 1), Player("Bob Short", 800, 2),
                    Player("Christopher Longname-Smith", 600, 3)},
                   "Anna Caller");
  }
  bool Scan() { return ScanWaitingChallenges(rig.terminal, rig.files, rig.dir.path(), rig.table).ok(); }

  ChallengeRig rig;
};

TEST_F(ScanTest, EmptyFileSaysNoChallenges) {
  ASSERT_TRUE(Scan());
  EXPECT_TRUE(rig.Sent("\x1b[1;32m No Challenges have been found for you....\x1b[2B\r"
                       " Why not challenge other people ...."));
  EXPECT_FALSE(rig.Sent("FOUND ->"));
  EXPECT_EQ(rig.Text(4, 1, 40), "Checking for any waiting challenges.....");
}

TEST_F(ScanTest, ListsEachWaitingChallengeTwoRowsApartAndChangesNothing) {
  // Waiting means addressed to the caller with status 9 or 19; the rest are not listed.
  rig.WriteChallenges({MakeRecord(1, 2, 1234.5, 9), MakeRecord(1, 3, 50, 19),
                       MakeRecord(1, 2, 77, 8), MakeRecord(2, 1, 88, 9),
                       MakeRecord(1, 2, 10, 9), MakeRecord(1, 3, 99, 29)});
  const std::string before = rig.dir.Read("kestchal.pok");
  ASSERT_TRUE(Scan());

  // Of the six records the third and sixth fail on status (8 and 29) and the fourth is addressed
  // to player 2, which leaves three.
  EXPECT_EQ(rig.TimesSent("FOUND ->"), 3u) << "two challenges from Bob are listed twice";
  // The header on row 1, two rows down and three more: the first challenge on row 6.
  EXPECT_EQ(rig.Text(1, 6, 70), " FOUND -> Bob Short            has Challenged you for $       1,234.50");
  // The name column holds 20 characters, so "Christopher Longname-Smith" is cut before the hyphen.
  EXPECT_EQ(rig.Text(1, 8, 70), " FOUND -> Christopher Longname has Challenged you for $          50.00");
  EXPECT_EQ(rig.Text(1, 10, 70), " FOUND -> Bob Short            has Challenged you for $          10.00");
  EXPECT_EQ(rig.Text(10, 21, 51), " Use A)ccept Chall command from the Challenge Menu.");
  EXPECT_FALSE(rig.Sent("No Challenges"));
  EXPECT_EQ(rig.dir.Read("kestchal.pok"), before);
}

TEST_F(ScanTest, ShortNamesAreSentWithTheirZeroBytes) {
  rig.WriteChallenges({MakeRecord(1, 2, 5, 9)});
  ASSERT_TRUE(Scan());
  std::string name("Bob Short");
  // "Bob Short" has 9 characters, so 11 zero bytes follow; the screen shows them as blanks, and
  // only the sent bytes tell the difference.
  name.resize(20, '\0');
  EXPECT_TRUE(rig.Sent("\x1b[0;1;31m" + name + " has Challenged you for \x1b[34m$"));
}

TEST_F(ScanTest, ChallengerNoPlayerCarriesShowsTheStandIn) {
  // No player in the table has number 42, yet the challenge must still be listed.
  rig.WriteChallenges({MakeRecord(1, 42, 5, 9)});
  ASSERT_TRUE(Scan());
  EXPECT_TRUE(rig.Sent("\x1b[0;1;31mUnknown Player       has Challenged you for"));
}

TEST_F(ScanTest, SeveralEntriesWithTheNumberShowTheLast) {
  rig.SetPlayers({Player("Anna Caller", 1000, 1), Player("First Two", 800, 2),
                  Player("Second Two", 700, 2)},
                 "Anna Caller");
  rig.WriteChallenges({MakeRecord(1, 2, 5, 9)});
  ASSERT_TRUE(Scan());
  EXPECT_EQ(ChallengeName(rig.table, 2).substr(0, 10), "Second Two");
  EXPECT_TRUE(rig.ScreenShows("Second Two"));
}

TEST_F(ScanTest, MissingFileIsReportedToTheCaller) {
  // The rig starts with an empty file, which scans without error, so it has to be removed to get
  // the failure.
  std::filesystem::remove(rig.dir.path() / "kestchal.pok");
  EXPECT_FALSE(Scan());
}

}  // namespace
}  // namespace kestrine::challenge
