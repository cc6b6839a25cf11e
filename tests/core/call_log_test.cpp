// kestrine.log: what a sysop who saw nothing of the call can read afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "door/core/call_log.h"
#include "door/core/fatal_error.h"
#include "tests/support/call_rig.h"
#include "tests/support/temp_dir.h"
#include "tests/support/virtual_clock.h"

namespace kestrine::testing {
namespace {

const std::string kStarted = "John Smith: call started (COM 1 at 2400 bit/s)";

// A new caller's first lines, and the last of a call that saved him.
const std::string kNewPlayer = "John Smith: new player, number 1, starting with 500.00";
const std::string kEndBank = "John Smith: bank at the end of the call: 500.00";

// One way a call goes, and the log lines it leaves.
struct EndCase {
  const char* name;
  std::function<void(CallRig&)> script;
  std::vector<std::string> events;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class CallLogTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(CallLogTest, TellsHowTheCallWent) {
  CallRig rig;
  GetParam().script(rig);
  EXPECT_EQ(rig.Run(), 0);
  std::vector<std::string> events = rig.LogEvents();
  const std::string dir = rig.dir.path().string();
  for (std::string& event : events) {
    for (std::size_t at = event.find(dir); at != std::string::npos; at = event.find(dir)) event.replace(at, dir.size(), "DIR");
  }
  EXPECT_EQ(events, GetParam().events);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, CallLogTest,
    ::testing::Values(
        EndCase{"Quit",
                [](CallRig& rig) {
                  rig.SignOnNewCaller();
                  rig.Caller("QY\r");
                },
                {kStarted, kNewPlayer, kEndBank, "John Smith: call ended: quit"}},
        EndCase{"LostCarrier",
                [](CallRig& rig) {
                  rig.SignOnNewCaller();
                  rig.line.AddStep(0, [&rig] { rig.line.carrier = false; });
                },
                {kStarted, kNewPlayer, kEndBank, "John Smith: call ended: lost carrier"}},
        EndCase{"SysopsCtrlX",
                [](CallRig& rig) {
                  rig.SignOnNewCaller();
                  rig.Sysop("\x18", 2000);
                },
                {kStarted, kNewPlayer, kEndBank, "John Smith: call ended: sysop's Ctrl-X"}},
        EndCase{"Inactivity", [](CallRig& rig) { rig.SignOnNewCaller(); },
                {kStarted, kNewPlayer, kEndBank, "John Smith: call ended: inactivity"}},
        EndCase{"HeldLine",
                [](CallRig& rig) {
                  rig.SignOnNewCaller();
                  rig.Caller("\x13");
                  // A key a minute later keeps the caller from idling out first: only his
                  // terminal's output is held.
                  rig.Caller("z", 60'000);
                },
                {kStarted, kNewPlayer, kEndBank, "John Smith: call ended: held line (no XON or clear-to-send for 4 minutes)"}},
        EndCase{"LeftAtTheAnsiNotice", [](CallRig& rig) { rig.Caller("x"); },
                {kStarted, "John Smith: left at the ANSI notice"}},
        EndCase{"TitleOnAStalledLine",
                [](CallRig& rig) {
                  rig.Caller("\r");
                  rig.Caller("Y");
                  // The caller's side takes nothing more.
                  rig.line.AddStep(0, [&rig] { rig.line.outputPending = 1; });
                },
                {kStarted, "John Smith: the title did not finish in 3 minutes: the line takes nothing; call ended"}},
        EndCase{"MissingPlayerFile",
                [](CallRig& rig) {
                  rig.Remove("KESTUSER.DAT");
                  rig.SignOnNewCaller();
                },
                {kStarted, "John Smith: fatal error: Missing KESTUSER.DAT File (DIR/kestuser.dat: open: No such file or directory)"}}),
    [](const ::testing::TestParamInfo<EndCase>& param) { return std::string(param.param.name); });

TEST(CallFlowTitle, AStalledTitleClosesThePortAndTouchesNoFile) {
  CallRig rig;
  rig.Caller("\r");
  rig.Caller("Y");
  rig.line.AddStep(0, [&rig] { rig.line.outputPending = 1; });
  EXPECT_EQ(rig.Run(), 0);
  EXPECT_EQ(rig.line.closeCount, 1);
  EXPECT_FALSE(rig.line.isOpen);
  EXPECT_EQ(rig.File("KESTUSER.DAT"), "");
  EXPECT_GE(rig.clock.MonotonicMs(), 180'000);
}

TEST(CallLog, ALineHoldsTheTimeTheNodeAndTheCallerPlainAndInOneLine) {
  TempDir dir;
  VirtualClock clock({2026, 12, 22, 9, 5, 7, 0});
  KeptFallbackLog fallback;
  core::CallLog log(RealFiles(), dir.path(), clock, fallback);
  log.Write("before the name is known");
  log.SetCaller(std::string("Jo\x1b]0;x\x07\x82l\0\0", 10));  // a stored name: é, zero bytes
  log.Write("an event\nwith a line end");
  const std::string node = dir.path().string();
  EXPECT_EQ(dir.Read("kestrine.log"), "2026-12-22 09:05:07 [" + node + "] -: before the name is known\n" +
                                          "2026-12-22 09:05:07 [" + node + "] Jo ]0;x \u00e9l: an event with a line end\n");
  EXPECT_TRUE(fallback.lines.empty());
}

// Its lines then go to the fallback (standard error and syslog), the first time with why.
TEST(CallLog, ALogThatCannotBeWrittenSendsItsLinesToTheFallback) {
  TempDir dir;
  std::filesystem::create_directory(dir / "kestrine.log");
  VirtualClock clock({2026, 12, 22, 9, 5, 7, 0});
  KeptFallbackLog fallback;
  core::CallLog log(RealFiles(), dir.path(), clock, fallback);
  log.Write("one");
  EXPECT_TRUE(log.lastLineRecorded());
  fallback.takes = false;
  log.Write("two");
  EXPECT_FALSE(log.lastLineRecorded()) << "nowhere took it";
  const std::string node = dir.path().string();
  EXPECT_EQ(fallback.lines,
            (std::vector<std::string>{"the log cannot be written (" + (dir / "kestrine.log").string() +
                                          ": open: Is a directory); its lines come here",
                                      "2026-12-22 09:05:07 [" + node + "] -: one",
                                      "2026-12-22 09:05:07 [" + node + "] -: two"}));
}

TEST(CallLog, ALogThatCannotBeWrittenNeverStopsTheCall) {
  CallRig rig;
  std::filesystem::create_directory(rig.dir / "kestrine.log");
  rig.SignOnNewCaller();
  rig.Caller("QY\r");
  EXPECT_EQ(rig.Run(), 0);
  EXPECT_EQ(rig.SavedPlayers().size(), 1u);
}

// A fatal error under BBS software: nobody sees the local screen, so the caller is told.
// He hears that the SysOp has been told only when the log, or its fallback, took the line.
struct ToldCase {
  const char* name;
  bool logWritable;
  bool fallbackTakes;
  const char* line;
};

void PrintTo(const ToldCase& c, std::ostream* os) { *os << c.name; }

class FatalErrorForTheCaller : public ::testing::TestWithParam<ToldCase> {};

TEST_P(FatalErrorForTheCaller, WhenNobodyWatchesTheCallerGetsOneLine) {
  CallRig rig;
  rig.Remove("OPEN.POK");
  if (!GetParam().logWritable) std::filesystem::create_directory(rig.dir / "kestrine.log");
  rig.fallback.takes = GetParam().fallbackTakes;
  rig.SignOnNewCaller();
  EXPECT_EQ(rig.Run(), 0);
  EXPECT_EQ(rig.CallerView().Text(11, 12, 61), GetParam().line);
  EXPECT_EQ(rig.line.closeCount, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Logs, FatalErrorForTheCaller,
    ::testing::Values(
        ToldCase{"Logged", true, false, "The game is not available right now. The SysOp has been told."},
        ToldCase{"InTheFallback", false, true, "The game is not available right now. The SysOp has been told."},
        ToldCase{"Nowhere", false, false, "The game is not available right now.                         "}),
    [](const ::testing::TestParamInfo<ToldCase>& c) { return std::string(c.param.name); });

TEST(FatalErrorOnTheLocalScreen, AWatchedScreenOrLocalPlaySendsNothingNew) {
  for (bool local : {false, true}) {
    SCOPED_TRACE(local ? "local play" : "the sysop watches");
    CallRig rig;
    rig.sysopWatches = !local;
    rig.Remove("OPEN.POK");
    if (local) {
      rig.Sysop("John Smith\r");
      rig.Sysop("Y");
    } else {
      rig.SignOnNewCaller();
    }
    EXPECT_EQ(rig.Run(local ? std::vector<std::string>{"-L"} : std::vector<std::string>{}), 0);
    EXPECT_EQ(rig.Sent().find(core::kNotAvailableText), std::string::npos);
    EXPECT_NE(rig.local.Dump().find("Missing OPEN.POK File"), std::string::npos);
  }
}

}  // namespace
}  // namespace kestrine::testing

namespace kestrine::testing {
namespace {

// A mistake in KESTRINE.INI never stops a call: each line the door cannot use is logged, and
// its key keeps its default.
TEST(CallLog, ASettingsLineTheDoorCannotUseIsLoggedAndTheCallGoesOn) {
  CallRig rig;
  rig.dir.Write("kestrine.ini", "Colours = many\nBbsTime = tomorrow\n");
  rig.SignOnNewCaller();
  rig.Caller("QY\r");
  EXPECT_EQ(rig.Run(), 0);
  const std::vector<std::string> events = rig.LogEvents();
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events[0], "-: KESTRINE.INI line 1: no key is named \"Colours\"; ignored");
  EXPECT_EQ(events[1], "-: KESTRINE.INI line 2: BbsTime takes this-call or the-day, not \"tomorrow\"; the-day is used");
  EXPECT_EQ(rig.SavedPlayers().size(), 1u);
}

}  // namespace
}  // namespace kestrine::testing
