// Names come from the drop file and are stored as they are; what they may do to the terminals
// of other callers is the door's business.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/challenge/challenge_files.h"
#include "tests/players/player_fixtures.h"
#include "tests/support/call_rig.h"

namespace kestrine::testing {
namespace {

// Sequences that would set a window title, write the clipboard, set a scroll region and make
// the terminal answer, and the bell, backspace and delete bytes.
const std::vector<std::string> kHostile = {"\x1b]0;", "\x1b]52;", "\x1b[1;3r", "\x1b[6n", "\x07", "\x08", "\x7f"};

class HostileNamesTest : public ::testing::Test {
 protected:
  HostileNamesTest() {
    files.callerFirst = "JO\x1b]52;c;aGk=\x07HN";
    files.callerLast = "SMITH";
    files.players = players::testing::FileBytes({
        players::testing::Player("Mallory\x1b]0;owned\x07", 900, 1),
        players::testing::Player("Eve\x1b[6n\x1b[1;3r\x08\x7fX", 800, 2),
    });
    // Mallory has challenged the caller, who becomes player 3.
    files.challenges = challenge::testing::RecordBytes(3, 1, 50, 9);
    rig.Lay(files);
  }

  // At the caller's next wait: note the screen, then press keys.
  void LookThenPress(std::string& into, int fromRow, int toRow, std::string keys) {
    rig.line.AddStep(0, [this, &into, fromRow, toRow, keys] {
      for (int row = fromRow; row <= toRow; ++row) into += rig.CallerView().Text(32, row, 46) + "\n";
      rig.line.SendNow(keys);
    });
  }

  BbsFiles files;
  CallRig rig;
};

TEST_F(HostileNamesTest, NoScreenSendsTheControlBytesOfAName) {
  std::string report, topWinners, list, answer, results;
  rig.Caller("\r");  // the ANSI notice
  rig.Caller("Y");
  rig.Caller("x");   // the title
  rig.Caller("\r");  // the welcome text
  rig.Caller("\r");  // the new player's screen
  rig.Caller("\r");  // the challenge report names Mallory
  rig.Caller("10\r");
  rig.Caller("T");
  LookThenPress(topWinners, 2, 4, "\r");
  rig.Caller("N\r");
  rig.Caller("+L");
  LookThenPress(list, 2, 5, "\r");
  rig.Caller("Se\r\r");
  rig.Caller("A");
  LookThenPress(answer, 3, 4, "n\r");
  rig.Caller("R");
  LookThenPress(results, 3, 4, "\r\r");
  rig.Caller("Q");
  rig.Caller("Q");
  rig.Caller("Y\r");
  EXPECT_EQ(rig.Run(), 0);

  for (const std::string& bytes : kHostile) {
    EXPECT_EQ(rig.Sent().find(bytes), std::string::npos) << "sent: " << ::testing::PrintToString(bytes);
  }
  EXPECT_EQ(topWinners,
            " #1 Mallory ]0;owned            $ 900         \n"
            " #2 Eve [6n [1;3r  X            $ 800         \n"
            " #3 Jo ]52;c;agk= hn Smith      $ 500         \n");
  EXPECT_EQ(list,
            "  #1 Mallory ]0;owned            $ 900        \n"
            "  #2 Eve [6n [1;3r  X            $ 800        \n"
            "  #3 Jo ]52;c;agk= hn Smith      $ 500        \n"
            "  #4 >>> END OF LIST <<<         $  0         \n");
  EXPECT_NE(answer.find("Mallory ]0;owned"), std::string::npos) << answer;
  EXPECT_NE(results.find("Mallory ]0;owned"), std::string::npos) << results;
  EXPECT_NE(results.find("Jo ]52;c;agk= hn Smi"), std::string::npos) << results;

  // The names themselves are stored as they came.
  bool malloryKept = false;
  for (const players::PlayerRecord& record : rig.SavedPlayers()) {
    if (record.name.Text() == players::testing::Key36("Mallory\x1b]0;owned\x07")) malloryKept = true;
  }
  EXPECT_TRUE(malloryKept);
}

}  // namespace
}  // namespace kestrine::testing
