// Whole calls recorded byte for byte: what the caller was sent, the sysop's screen at the end,
// the files the call left, its log and how long it took on the virtual clock. A change that
// means to alter none of these (a redesign, a faster output path) proves it here. A change
// that means to alter them records them again: KESTRINE_RECORD_CALLS=1 writes the new
// recordings into the source tree, to be looked at and committed with the change.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "door/challenge/challenge_record.h"
#include "tests/players/player_fixtures.h"
#include "tests/support/call_rig.h"

namespace kestrine::testing {
namespace {

const std::string kRecordings = std::string(KESTRINE_SOURCE_DIR) + "/tests/core/recorded/";

std::string Recording(CallRig& rig, int exitCode) {
  std::ostringstream out;
  out << "exit " << exitCode << ", " << rig.clock.MonotonicMs() << " ms\n";
  out << "--- sysop's screen\n" << rig.local.Dump();
  out << "--- log\n";
  for (const std::string& event : rig.LogEvents()) out << event << "\n";
  out << "--- KESTUSER.DAT " << rig.File("KESTUSER.DAT").size() << " bytes\n" << rig.File("KESTUSER.DAT");
  out << "\n--- KESTCHAL.POK " << rig.File("KESTCHAL.POK").size() << " bytes\n" << rig.File("KESTCHAL.POK");
  out << "\n--- the caller's line " << rig.Sent().size() << " bytes\n" << rig.Sent();
  return out.str();
}

std::string ReadRecording(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Where two recordings part, with some of each around it.
std::string FirstDifference(const std::string& expected, const std::string& actual) {
  std::size_t at = 0;
  while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
  const std::size_t from = at < 60 ? 0 : at - 60;
  return "first difference at byte " + std::to_string(at) + "\nrecorded: " +
         ::testing::PrintToString(expected.substr(from, 160)) + "\nnow:      " +
         ::testing::PrintToString(actual.substr(from, 160));
}

struct RecordedCall {
  const char* name;
  std::function<void(CallRig&, BbsFiles&)> script;
  std::vector<std::string> arguments = {};
};

void PrintTo(const RecordedCall& call, std::ostream* out) { *out << call.name; }

// Ann Other is in the file and has challenged John Smith (number 2) for 100.
BbsFiles WithAnnsChallenge() {
  BbsFiles files;
  players::PlayerRecord ann = players::testing::Player("Ann Other", 900, 1);
  ann.lastDate.Assign("1221");
  files.players = RecordBytes(ann);
  challenge::ChallengeRecord record;
  record.challengee = 2;
  record.challenger = 1;
  record.stake = Real48::FromDouble(100);
  record.challengerPoints = 12;
  record.status = challenge::OutcomeWaiting;
  challenge::ChallengeRecordBytes bytes = challenge::EncodeChallengeRecord(record);
  files.challenges.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return files;
}

// Every main menu item, a few hands, and the challenge menu's screens.
void Tour(CallRig& rig) {
  rig.Caller("D");
  rig.Caller("13\r");  // hold the first and the third card, draw
  rig.Caller("\r");
  rig.Caller("C");
  rig.Caller("25\r");
  rig.Caller("D");
  rig.Caller("\r");
  rig.Caller("\r");
  rig.Caller("V");
  rig.Caller("\r");
  rig.Caller("T");
  rig.Caller("\r");
  rig.Caller("N");
  rig.Caller("\r");
  rig.Caller("Y");
  rig.Caller("\r");
  rig.Caller("R");
  rig.Caller("+");
  rig.Caller("L");
  rig.Caller("\r\r\r");
  rig.Caller("G");
  rig.Caller("ann other\r");
  rig.Caller("\r");
  rig.Caller("S");
  rig.Caller("ann\r");
  rig.Caller("\r\r");
  rig.Caller("H");
  rig.Caller("\r\r\r");
  rig.Caller("I");
  rig.Caller("\r\r\r");
  rig.Caller("A");
  rig.Caller("y");
  rig.Caller(std::string(11, '\r'));
  rig.Caller("\r\r\r");
  rig.Caller("R");
  rig.Caller("\r\r\r");
  rig.Caller("C");
  rig.Caller("ann other\r");
  rig.Caller("50\r");
  rig.Caller(std::string(11, '\r'));
  rig.Caller("\r\r");
  rig.Caller("Q");
  rig.Caller("Q");
  rig.Caller("Y\r");
}

class RecordedCallTest : public ::testing::TestWithParam<RecordedCall> {};

TEST_P(RecordedCallTest, SendsAndLeavesWhatItDidWhenRecorded) {
  BbsFiles files = WithAnnsChallenge();
  CallRig rig(files);
  GetParam().script(rig, files);
  const int code = rig.Run(GetParam().arguments);
  const std::string now = Recording(rig, code);
  const std::string path = kRecordings + GetParam().name + ".rec";
  if (std::getenv("KESTRINE_RECORD_CALLS") != nullptr) {
    std::ofstream(path, std::ios::binary) << now;
    GTEST_SKIP() << "recorded " << path;
  }
  const std::string recorded = ReadRecording(path);
  ASSERT_FALSE(recorded.empty()) << path << " is missing";
  EXPECT_TRUE(recorded == now) << FirstDifference(recorded, now);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, RecordedCallTest,
    ::testing::Values(
        RecordedCall{"NewCallerTour",
                     [](CallRig& rig, BbsFiles&) {
                       rig.sysopWatches = true;
                       rig.Caller("\r");
                       rig.Caller("Y");
                       rig.Caller("x");
                       rig.Caller("\r");
                       rig.Caller("\r");
                       rig.Caller("\r");  // the challenge report
                       rig.Caller("10\r");
                       Tour(rig);
                     }},
        RecordedCall{"MonochromeCallerIdlesAway",
                     [](CallRig& rig, BbsFiles&) {
                       rig.Caller("\r");
                       rig.Caller("N");
                       rig.Caller("x");
                       rig.Caller("\r\r\r");
                       rig.Caller("10\r");
                       rig.Caller("D");
                     }},
        RecordedCall{"SysopPlaysLocally",
                     [](CallRig& rig, BbsFiles&) {
                       rig.sysopWatches = true;
                       rig.Sysop("mary  ann\r");
                       rig.Sysop("y");
                       rig.Sysop(" ");
                       rig.Sysop("\r\r");
                       rig.Sysop("25\r");
                       rig.Sysop("D");
                       rig.Sysop("24\r");
                       rig.Sysop("\r");
                       rig.Sysop("T\r");
                       rig.Sysop("qy\r");
                     },
                     {"-L"}},
        RecordedCall{"SysopKeysAndCarrierLoss",
                     [](CallRig& rig, BbsFiles&) {
                       rig.sysopWatches = true;
                       rig.SignOnNewCaller();
                       rig.SysopExtended(59, 1000);  // F1
                       rig.SysopExtended(60, 1000);  // F2
                       rig.SysopExtended(61, 1000);  // F3
                       rig.Caller("D");
                       rig.line.AddStep(0, [&rig] { rig.line.carrier = false; });
                     }}),
    [](const ::testing::TestParamInfo<RecordedCall>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace kestrine::testing
