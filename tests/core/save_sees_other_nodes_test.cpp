// Whole calls: the end of the call's save reads the player file only when its status says
// another node may have written it, and then keeps what that node wrote, however it wrote it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "door/players/player_file.h"
#include "tests/players/player_fixtures.h"
#include "tests/support/call_rig.h"
#include "tests/support/restamped_files.h"

namespace kestrine::testing {
namespace {

using players::PlayerRecord;
using players::testing::Stored;

std::vector<PlayerRecord> ThreePlayers() {
  return {Stored("John Smith", 500, 1), Stored("Anna Short", 700, 2), Stored("Bill Tall", 300, 3)};
}

struct WriteCase {
  const char* what;
  bool inPlace;   // over the old bytes, the same file and size, rather than renamed over it
  bool addsOne;   // another node's new player as well
};

void PrintTo(const WriteCase& c, std::ostream* out) { *out << c.what; }

class SaveAfterAnotherNodeTest : public ::testing::TestWithParam<WriteCase> {};

// The files' times are an hour old, so that an unchanged status would be trusted: only the
// write itself may tell the save to read again.
TEST_P(SaveAfterAnotherNodeTest, KeepsWhatItWrote) {
  RestampedFiles aged(AnHourEarlier);
  BbsFiles files;
  files.players = players::testing::FileBytes(ThreePlayers());
  CallRig rig(files);
  rig.disk = &aged;
  rig.SignOnKnownCaller();
  std::vector<PlayerRecord> theirs = ThreePlayers();
  theirs[1].bank = Real48::FromDouble(9000);
  theirs[1].handsPlayed = 99;
  if (GetParam().addsOne) theirs.push_back(Stored("Dora New", 50, 4));
  const std::string bytes = players::testing::FileBytes(theirs);
  rig.line.AddStep(0, [&] { rig.WriteAsAnotherNode("KESTUSER.DAT", bytes, GetParam().inPlace); });
  rig.Caller("\x1b", 1000);  // nothing more: the call ends for inactivity, and saves
  rig.Run();
  const players::PlayerTable saved = players::DecodePlayerFile(rig.dir.Read("KESTUSER.DAT"));
  ASSERT_EQ(saved.count(), GetParam().addsOne ? 4 : 3);
  for (const PlayerRecord& record : saved.players()) {
    if (record.number == 2) {
      EXPECT_EQ(record.bank, Real48::FromDouble(9000));
      EXPECT_EQ(record.handsPlayed, 99);
    }
    if (record.number == 1) {
      EXPECT_EQ(record.gamesPlayed, ThreePlayers()[0].gamesPlayed + 1);
    }
    if (record.number == 4) {
      EXPECT_EQ(record.bank, Real48::FromDouble(50));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Writes, SaveAfterAnotherNodeTest,
                         ::testing::Values(WriteCase{"RenamedOverTheOld", false, false},
                                           WriteCase{"WrittenInPlace", true, false},
                                           WriteCase{"WithANewPlayer", false, true}),
                         [](const ::testing::TestParamInfo<WriteCase>& c) { return std::string(c.param.what); });

}  // namespace
}  // namespace kestrine::testing
