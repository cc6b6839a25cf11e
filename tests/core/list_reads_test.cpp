// Whole calls: a list reads the player file again only when its status says another node
// may have saved, and then shows what that node saved.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/players/player_fixtures.h"
#include "tests/support/call_rig.h"
#include "tests/support/restamped_files.h"

namespace kestrine::testing {
namespace {

using players::PlayerRecord;
using players::testing::Stored;

// John Smith, the caller, and Anna, who plays on another node.
std::vector<PlayerRecord> TwoPlayers() { return {Stored("John Smith", 500, 1), Stored("Anna Short", 700, 2)}; }

BbsFiles WithTwoPlayers() {
  BbsFiles files;
  files.players = players::testing::FileBytes(TwoPlayers());
  return files;
}

struct ListCase {
  const char* what;
  bool newCaller;  // signs on as a new player, whose record the call saves at once
  std::vector<std::string> keys;  // from the main menu to the list, which waits for Enter
  const char* shows;              // a text of the list
  std::vector<std::string> before = {};  // keys after sign-on, before the list
};

void PrintTo(const ListCase& c, std::ostream* out) { *out << c.what; }

class UnchangedFileTest : public ::testing::TestWithParam<ListCase> {};

// The files last written an hour ago, as the call read or saved them: their status alone
// tells the list that nothing changed.
TEST_P(UnchangedFileTest, TheListReadsNothingOfIt) {
  RestampedFiles aged(AnHourEarlier);
  BbsFiles files = WithTwoPlayers();
  if (GetParam().newCaller) {
    files.callerFirst = "ZOE";
    files.callerLast = "NEWMAN";
  }
  CallRig rig(files);
  rig.disk = &aged;
  GetParam().newCaller ? rig.SignOnNewCaller() : rig.SignOnKnownCaller();
  for (const std::string& key : GetParam().before) rig.Caller(key);
  std::size_t from = 0;
  std::vector<std::string> reads;
  std::string shown;
  rig.line.AddStep(0, [&] { from = aged.trace().size(); });
  for (const std::string& key : GetParam().keys) rig.Caller(key);
  rig.line.AddStep(0, [&] {
    reads = aged.ReadsOf("KESTUSER.DAT", from);
    shown = rig.CallerView().model().Dump();
  });
  rig.Caller("\r");
  rig.Caller("\x1b", 1000);  // then nothing more: the call ends for inactivity
  rig.Run();
  EXPECT_TRUE(reads.empty()) << ::testing::PrintToString(reads);
  EXPECT_NE(shown.find(GetParam().shows), std::string::npos) << shown;
}

INSTANTIATE_TEST_SUITE_P(
    Lists, UnchangedFileTest,
    ::testing::Values(ListCase{"NearRanks", false, {"n"}, "#2 John Smith"},
                      ListCase{"TopWinners", false, {"\x1b[C", "\r"}, "#1 Anna Short"},
                      ListCase{"YourStats", false, {"\x1b[D", "\r"}, "User Ranking:    2  out of 2"},
                      ListCase{"NearRanksAfterTheNewCallersSave", true, {"n"}, "#3 Zoe Newman"},
                      // The stake goes out of John's bank in a step that writes both files.
                      ListCase{"NearRanksAfterAChallengeIssued",
                               false,
                               {"n"},
                               "#2 John Smith                  $ 450",
                               {"+", "canna short\r50\r", "\r\r", "\r\r", "\r\r", "\r\r", "\r\r", "\r", "Q"}}),
    [](const ::testing::TestParamInfo<ListCase>& c) { return std::string(c.param.what); });

struct SaveCase {
  const char* what;
  bool inPlace;  // written over the old bytes, the same file and size, rather than renamed over it
};

void PrintTo(const SaveCase& c, std::ostream* out) { *out << c.what; }

class AnotherNodesSaveTest : public ::testing::TestWithParam<SaveCase> {};

// Anna's bank grows on another node right after the call read the file: a new file renamed
// over it, or the same file and size written over in place, whose times are all that differ
// (if the system's clock has moved at all; known_player_file_test stands it still).
TEST_P(AnotherNodesSaveTest, TheNextListShowsIt) {
  CallRig rig(WithTwoPlayers());
  rig.SignOnKnownCaller();
  std::vector<PlayerRecord> theirs = TwoPlayers();
  theirs[1].bank = Real48::FromDouble(9000);
  const std::string bytes = players::testing::FileBytes(theirs);
  rig.line.AddStep(0, [&] { rig.WriteAsAnotherNode("KESTUSER.DAT", bytes, GetParam().inPlace); });
  rig.Caller("\x1b[C");  // Top Winners
  rig.Caller("\r");
  terminal::ScreenModel shown;
  rig.line.AddStep(0, [&] { shown = rig.CallerView().model(); });
  rig.Caller("\r");
  rig.Caller("\x1b", 1000);
  rig.Run();
  EXPECT_NE(shown.RowText(2).find("#1 Anna Short                  $ 9000"), std::string::npos) << shown.Dump();
  EXPECT_NE(shown.RowText(3).find("#2 John Smith                  $ 500 "), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Saves, AnotherNodesSaveTest,
                         ::testing::Values(SaveCase{"RenamedOverTheOld", false}, SaveCase{"WrittenInPlace", true}),
                         [](const ::testing::TestParamInfo<SaveCase>& c) { return std::string(c.param.what); });

}  // namespace
}  // namespace kestrine::testing
