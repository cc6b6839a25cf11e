// Whole calls on the test doubles: start-up's paths, the end of the call and what is saved.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <ostream>
#include <random>
#include <tuple>

#include "door/players/player_file_lock.h"
#include "door/players/player_record.h"
#include "door/terminal/platform.h"
#include "tests/support/held_lock.h"
#include "tests/support/call_rig.h"

namespace kestrine::testing {
namespace {

using players::PlayerRecord;

std::string Key(std::string_view name) {
  std::string key(name);
  key.resize(36, '\0');
  return key;
}

PlayerRecord Known(std::string_view name, double bank, int16_t number, std::string_view lastDate, int16_t minutes) {
  PlayerRecord record;
  record.number = number;
  record.name.Assign(Key(name));
  record.bank = Real48::FromDouble(bank);
  record.minutesLeft = minutes;
  record.lastDate.Assign(lastDate);
  record.gamesPlayed = 4;
  record.handsPlayed = 10;
  record.handsWon = 3;
  record.largestWin = Real48::FromDouble(20.0);
  return record;
}

bool Contains(const std::string& haystack, std::string_view needle) {
  return haystack.find(needle) != std::string::npos;
}

// The log's line of how the call ended (the bank the call saved may follow it).
std::string HowItEnded(const std::vector<std::string>& events) {
  for (auto event = events.rbegin(); event != events.rend(); ++event) {
    if (Contains(*event, ": call ended") || Contains(*event, ": no carrier")) return *event;
  }
  return "";
}

TEST(CallFlow, NewCallerSignsOnPlaysNothingAndQuits) {
  CallRig rig;
  rig.SignOnNewCaller();
  rig.Caller("Q");
  rig.Caller("Y\r");
  EXPECT_EQ(rig.Run(), 0);

  std::vector<PlayerRecord> saved = rig.SavedPlayers();
  ASSERT_EQ(saved.size(), 1u);
  const PlayerRecord& p = saved[0];
  EXPECT_EQ(p.number, 1);
  EXPECT_EQ(p.name.raw[0], 36);
  EXPECT_EQ(p.name.Text(), Key("John Smith"));
  EXPECT_EQ(p.bank.Value(), 500.0);
  EXPECT_EQ(p.minutesLeft, 30);  // the smaller of the limit and the BBS's 60, no time gone by
  EXPECT_EQ(p.lastDate.Text(), "1222");
  EXPECT_EQ(p.gamesPlayed, 1);
  EXPECT_EQ(p.handsPlayed, 1);
  EXPECT_EQ(p.handsWon, 1);
  EXPECT_EQ(p.largestWin.Value(), 1.0);
  EXPECT_EQ(p.largestLoss.Value(), 0.0);
  EXPECT_EQ(p.challengeEarnings.Value(), 0.0);

  const std::string& sent = rig.Sent();
  EXPECT_TRUE(Contains(sent, "requires ANSI Support"));
  EXPECT_TRUE(Contains(sent, "WELCOME to The Kestrine Poker"));
  EXPECT_TRUE(Contains(sent, "\x1b[35m$500\x1b[36m"));
  EXPECT_TRUE(Contains(sent, "No Challenges have been found for you...."));
  EXPECT_TRUE(Contains(sent, "Now Returning you to \x1b[32mTest BBS "));
  // The line is handed back with DTR on: the port closed once.
  EXPECT_EQ(rig.line.closeCount, 1);
}

// The day's allowance of a known caller: a new day gives the smaller of the daily limit (30)
// and the BBS's minutes, the same day keeps what the caller left, whatever the BBS allows now,
// but never more than the limit nor less than nothing.
struct AllowanceCase {
  const char* name;
  const char* bbsMinutes;
  const char* lastDate;
  int16_t storedMinutes;
  int16_t savedMinutes;
};

void PrintTo(const AllowanceCase& c, std::ostream* os) { *os << c.name; }

class AllowanceTest : public ::testing::TestWithParam<AllowanceCase> {};

TEST_P(AllowanceTest, AKnownCallerGetsTheDaysMinutesAndOneMoreGame) {
  const AllowanceCase& c = GetParam();
  BbsFiles files;
  files.bbsMinutes = c.bbsMinutes;
  files.players = RecordBytes(Known("John Smith", 750, 1, c.lastDate, c.storedMinutes));
  CallRig rig(files);
  rig.SignOnKnownCaller();
  rig.Caller("Q");
  rig.Caller("Y\r");
  rig.Run();
  std::vector<PlayerRecord> saved = rig.SavedPlayers();
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].minutesLeft, c.savedMinutes);
  EXPECT_EQ(saved[0].gamesPlayed, 5);
  EXPECT_EQ(saved[0].lastDate.Text(), "1222");
  EXPECT_FALSE(Contains(rig.Sent(), "WELCOME to The Kestrine Poker"));
}

INSTANTIATE_TEST_SUITE_P(
    Days, AllowanceTest,
    ::testing::Values(AllowanceCase{"NewDayTheBbsAllowsLess", "12", "1221", 0, 12},
                      AllowanceCase{"NewDayTheLimitIsLess", "60", "1221", 5, 30},
                      AllowanceCase{"SameDayTheBbsAllowsLess", "3", "1222", 17, 17},
                      AllowanceCase{"SameDayAboveTheLimitIsTheLimit", "60", "1222", 45, 30},
                      AllowanceCase{"SameDayBelowZeroIsUsedUp", "60", "1222", -5, 0}),
    [](const ::testing::TestParamInfo<AllowanceCase>& param) { return std::string(param.param.name); });

TEST(CallFlow, DayAlreadySpentEndsTheCallAndStillCountsTheGame) {
  BbsFiles files;
  files.players = RecordBytes(Known("John Smith", 750, 1, "1222", 0));
  CallRig rig(files);
  rig.SignOnKnownCaller();
  EXPECT_EQ(rig.Run(), 0);
  EXPECT_TRUE(Contains(rig.Sent(), "\x1b[32m I'm Sorry you have used up all of your time for today."));
  EXPECT_TRUE(Contains(rig.Sent(), "Please call back tomorrow "));
  std::vector<PlayerRecord> saved = rig.SavedPlayers();
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].minutesLeft, 0);
  EXPECT_EQ(saved[0].gamesPlayed, 5);
  EXPECT_FALSE(Contains(rig.Sent(), "Enter amount to bet"));
}

TEST(CallFlow, XAtTheAnsiNoticeLeavesWithoutTouchingAFile) {
  for (const char* key : {"X", "x"}) {
    SCOPED_TRACE(key);
    CallRig rig;
    rig.Caller(key);
    EXPECT_EQ(rig.Run(), 0);
    EXPECT_TRUE(Contains(rig.Sent(), "\x1b[2B Returning you to Test BBS"));
    EXPECT_EQ(rig.File("KESTUSER.DAT"), "");
    EXPECT_FALSE(Contains(rig.Sent(), "COLOUR MONITOR"));
  }
}

struct ColourAnswer {
  const char* name;
  const char* key;
  const char* lightBar;  // the highlighted menu item as it goes out
  const char* absent;
};

void PrintTo(const ColourAnswer& answer, std::ostream* out) { *out << answer.name; }

class ColourAnswerTest : public ::testing::TestWithParam<ColourAnswer> {};

TEST_P(ColourAnswerTest, DecidesWhetherRedGoesOutAsBlack) {
  CallRig rig;
  rig.Caller("\r");
  rig.Caller(GetParam().key);
  rig.Caller("x");  // the title
  rig.Caller("\r");
  rig.Caller("\r");
  rig.Caller("\r");
  rig.Caller("10\r");
  rig.Caller("Q");
  rig.Caller("Y\r");
  rig.Run();
  EXPECT_TRUE(Contains(rig.Sent(), GetParam().lightBar));
  EXPECT_FALSE(Contains(rig.Sent(), GetParam().absent));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ColourAnswerTest,
    ::testing::Values(ColourAnswer{"NoTurnsRedSelectionsBlack", "n", "\x1b[30;1;42m\x1b[36mD", "\x1b[31;1;42m"},
                      ColourAnswer{"EnterKeepsColour", "\r", "\x1b[31;1;42m\x1b[36mD", "\x1b[30;1;42m"}),
    [](const ::testing::TestParamInfo<ColourAnswer>& param) { return std::string(param.param.name); });

TEST(CallFlow, LocalModeAsksForTheNameAndSendsNothing) {
  CallRig rig;
  rig.Sysop("mary  ann\r");
  rig.Sysop("y");
  rig.Sysop(" ");   // the welcome text
  rig.Sysop("\r");  // the new-player screen
  rig.Sysop("\r");  // the challenge report
  rig.Sysop("25\r");
  rig.Sysop("q");
  rig.Sysop("y\r");
  EXPECT_EQ(rig.Run({"-L"}), 0);
  EXPECT_EQ(rig.Sent(), "");
  std::vector<PlayerRecord> saved = rig.SavedPlayers();
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].name.Text(), Key("Mary  ann"));
  EXPECT_EQ(rig.line.openCount, 1);  // opened in local mode too, never written
}

struct FatalCase {
  const char* missing;
  const char* message;
};

void PrintTo(const FatalCase& c, std::ostream* os) { *os << c.missing; }

// What stands where the file should be.
enum class Standing { Nothing, Fifo, Directory, Device, DanglingLink, LinkLoop };

std::string StandingName(Standing standing) {
  switch (standing) {
    case Standing::Nothing: return "Missing";
    case Standing::Fifo: return "Fifo";
    case Standing::Directory: return "Directory";
    case Standing::Device: return "Device";
    case Standing::DanglingLink: return "DanglingLink";
    case Standing::LinkLoop: return "LinkLoop";
  }
  return "";
}

void PrintTo(Standing standing, std::ostream* os) { *os << StandingName(standing); }

// Puts it there; a FIFO would block an open for reading for ever, a device never ends, a loop
// of links leads nowhere.
void PutInPlace(const std::filesystem::path& path, Standing standing) {
  std::filesystem::remove(path);
  switch (standing) {
    case Standing::Nothing: break;
    case Standing::Fifo: ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); break;
    case Standing::Directory: std::filesystem::create_directory(path); break;
    case Standing::Device: std::filesystem::create_symlink("/dev/zero", path); break;
    // A shared file that has gone, or a link that leads back to itself.
    case Standing::DanglingLink: std::filesystem::create_symlink("gone/" + path.filename().string(), path); break;
    case Standing::LinkLoop: std::filesystem::create_symlink(path.filename(), path); break;
  }
}

bool StillInPlace(const std::filesystem::path& path, Standing standing) {
  std::error_code error;
  switch (standing) {
    case Standing::Nothing: return !std::filesystem::exists(std::filesystem::symlink_status(path, error));
    case Standing::Fifo: return std::filesystem::is_fifo(path, error);
    case Standing::Directory: return std::filesystem::is_directory(path, error);
    case Standing::Device: return std::filesystem::is_symlink(path, error) && std::filesystem::is_character_file(path, error);
    case Standing::DanglingLink:
    case Standing::LinkLoop: return std::filesystem::is_symlink(path, error);
  }
  return false;
}

class FatalErrorTest : public ::testing::TestWithParam<std::tuple<FatalCase, Standing>> {};

TEST_P(FatalErrorTest, AFileThatIsNotThereOrNoFileEndsTheDoorWithItsMessageAndSavesNothing) {
  const auto& [file, standing] = GetParam();
  BbsFiles files;
  files.players = RecordBytes(Known("John Smith", 750, 1, "1221", 9));
  CallRig rig(files);
  PutInPlace(rig.dir / file.missing, standing);
  rig.SignOnKnownCaller();
  EXPECT_EQ(rig.Run(), 0);
  std::string local = rig.local.Dump();
  EXPECT_TRUE(Contains(local, file.message)) << local;
  EXPECT_TRUE(Contains(local, "Please read documentation for further information"));
  EXPECT_FALSE(Contains(rig.Sent(), file.message));  // the caller sees none of it
  EXPECT_LE(rig.clock.MonotonicMs(), 6000) << "the fatal screen stands 5 seconds";
  EXPECT_TRUE(StillInPlace(rig.dir / file.missing, standing));
  if (std::string_view(file.missing) != "KESTUSER.DAT") {
    EXPECT_EQ(rig.File("KESTUSER.DAT"), RecordBytes(Known("John Smith", 750, 1, "1221", 9)));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, FatalErrorTest,
    ::testing::Combine(::testing::Values(FatalCase{"KESTUSER.DAT", "Missing KESTUSER.DAT File"},
                                         FatalCase{"KESTRINE.DAT", "Missing KESTRINE.DAT File"},
                                         FatalCase{"DORINFO1.DEF", "Missing DORINFO1.DEF File"},
                                         FatalCase{"KESTCHAL.POK", "Missing KESTCHAL.POK File"},
                                         FatalCase{"OPEN.POK", "Missing OPEN.POK File"}),
                       ::testing::Values(Standing::Nothing, Standing::Fifo, Standing::Directory, Standing::Device,
                                         Standing::DanglingLink, Standing::LinkLoop)),
    [](const ::testing::TestParamInfo<std::tuple<FatalCase, Standing>>& param) {
      std::string name = std::get<0>(param.param).missing;
      return name.substr(0, name.find('.')) + "_" + StandingName(std::get<1>(param.param));
    });

TEST(CallFlow, FilesAreFoundInAnyLetterCase) {
  CallRig rig;
  for (const char* name : {"KESTRINE.DAT", "DORINFO1.DEF", "OPEN.POK", "KESTUSER.DAT", "KESTCHAL.POK"}) {
    std::string lower(name);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::filesystem::rename(rig.dir / name, rig.dir / ("x" + lower));
    std::filesystem::rename(rig.dir / ("x" + lower), rig.dir / lower);
  }
  rig.SignOnNewCaller();
  rig.Caller("Q");
  rig.Caller("Y\r");
  rig.Run();
  EXPECT_EQ(rig.File("kestuser.dat").size(), 78u);
  EXPECT_EQ(rig.dir.Names(), (std::vector<std::string>{"dorinfo1.def", "kestcall.lck", "kestchal.pok", "kestrine.dat",
                                                        "kestrine.log", "kestuser.dat", "kestuser.lck", "open.pok"}));
}

// The sysop's Ctrl-X at the local keyboard, at each stage of a call: the caller is always
// seen off, and what is stored depends on how far start-up got. Before the day's allowance
// runs, the watchdog's clock says nothing about the caller's time.
struct CtrlXCase {
  const char* name;
  std::string players;                   // KESTUSER.DAT as the call finds it
  std::vector<std::string> callerKeys;   // what the caller types before the Ctrl-X
  int64_t afterMs;                       // how long the door then waits for a key first
  const char* shownWhenItComes;          // on the caller's screen as the Ctrl-X comes
  bool savesNothing;                     // the player file keeps its bytes
  int16_t minutesLeft, gamesPlayed;      // the caller's saved record otherwise
  const char* lastDate;
};

void PrintTo(const CtrlXCase& c, std::ostream* os) { *os << c.name; }

const std::string kNewDayRecord = RecordBytes(Known("John Smith", 750, 1, "1221", 9));
const std::string kSameDayRecord = RecordBytes(Known("John Smith", 750, 1, "1222", 9));

// The ANSI notice, colour, a key that stops the title's flash, the welcome text.
const std::vector<std::string> kToTheChallengeReport = {"\r", "Y", "x", "\r"};
const std::vector<std::string> kNewCallerToTheMainMenu = {"\r", "Y", "x", "\r", "\r", "\r", "10\r"};

class CtrlXTest : public ::testing::TestWithParam<CtrlXCase> {};

TEST_P(CtrlXTest, HangsTheCallerUpAndStoresWhatTheCallHasSet) {
  const CtrlXCase& c = GetParam();
  BbsFiles files;
  files.players = c.players;
  CallRig rig(files);
  for (const std::string& key : c.callerKeys) rig.Caller(key);
  std::string shown;
  rig.line.AddStep(c.afterMs, [&] {
    shown = rig.CallerView().Dump();
    rig.keyboard.TypeNow("\x18");
  });
  EXPECT_EQ(rig.Run(), 0);
  EXPECT_TRUE(Contains(shown, c.shownWhenItComes)) << shown;
  EXPECT_TRUE(ScreenMatches(rig.CallerView().model(),
                            "\n\n\n\n\n\n\n\n\n\n\n\n\n"
                            "                    Thanks for playing The Kestrine Poker\n"
                            "\n"
                            "                    Please hold while I save your record....\n"
                            "\n\n\n"
                            "          Thank-You..... Now Returning you to Test BBS"));
  EXPECT_EQ(HowItEnded(rig.LogEvents()), "John Smith: call ended: sysop's Ctrl-X");
  if (c.savesNothing) {
    EXPECT_EQ(rig.File("KESTUSER.DAT"), c.players);
    return;
  }
  std::vector<PlayerRecord> saved = rig.SavedPlayers();
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].minutesLeft, c.minutesLeft);
  EXPECT_EQ(saved[0].gamesPlayed, c.gamesPlayed);
  EXPECT_EQ(saved[0].lastDate.Text(), c.lastDate);
}

INSTANTIATE_TEST_SUITE_P(
    Stages, CtrlXTest,
    ::testing::Values(
        CtrlXCase{"BeforeThePlayerFileIsRead", kNewDayRecord, {"\r"}, 1000, "COLOUR MONITOR", true, 0, 0, ""},
        CtrlXCase{"AtTheWelcome", kSameDayRecord, {"\r", "Y", "x"}, 5000, "Welcome, start with", false, 9, 4, "1222"},
        // Between the ranking and the day's allowance: a new day's allowance is not yet
        // given, so the stored minutes stay and so does the day they belong to.
        CtrlXCase{"AtTheChallengeReport", kNewDayRecord, kToTheChallengeReport, 1000,
                  "No Challenges have been found for you", false, 9, 4, "1221"},
        // The watchdog's last count, at 181 seconds, leaves 26 whole minutes of 30.
        CtrlXCase{"InTheMainMenu", "", kNewCallerToTheMainMenu, 3 * 60 * 1000 + 1500, "Use Arrow Keys", false, 26, 1,
                  "1222"}),
    [](const ::testing::TestParamInfo<CtrlXCase>& param) { return std::string(param.param.name); });

TEST(CallFlow, LostCarrierInTheMainMenuStillSaves) {
  CallRig rig;
  rig.SignOnNewCaller();
  rig.line.HangUpAfter(10'000);
  EXPECT_EQ(rig.Run(), 0);
  EXPECT_EQ(rig.SavedPlayers().size(), 1u);
  EXPECT_FALSE(Contains(rig.Sent(), "Carrier LOST"));  // the sysop's message alone
}

// No carrier at start-up: only a sysop who asked for it on the command line may take the call.
class NoCarrierTest : public ::testing::TestWithParam<bool> {};

TEST_P(NoCarrierTest, ASysopKeyTakesTheCallOnlyWithTheSwitch) {
  const bool allowed = GetParam();
  BbsFiles files;
  files.players = RecordBytes(Known("John Smith", 750, 1, "1221", 9));
  CallRig rig(files);
  rig.line.carrier = false;
  rig.Sysop("k", 1000);  // whoever sits at the terminal presses a key
  rig.Sysop("N");         // the colour question, if it comes
  rig.Sysop("\r");
  rig.Sysop("\x18");     // Ctrl-X ends a local call
  EXPECT_EQ(rig.Run(allowed ? std::vector<std::string>{"-T"} : std::vector<std::string>{}), 0);
  EXPECT_EQ(Contains(rig.local.Dump(), "Thanks for playing"), allowed) << rig.local.Dump();
  EXPECT_EQ(Contains(rig.local.Dump(), "Carrier NOT detected"), !allowed);
  EXPECT_FALSE(Contains(rig.local.Dump(), "SYSOP :->"));
  EXPECT_EQ(HowItEnded(rig.LogEvents()),
            allowed ? "John Smith: call ended: sysop's Ctrl-X" : "John Smith: no carrier: call ended");
  EXPECT_EQ(rig.line.closeCount, 1);
  EXPECT_EQ(rig.Sent(), "") << "nothing goes to a line without carrier";
  EXPECT_EQ(rig.keyboard.HasSteps(), !allowed) << "without the switch no key is read";
}

INSTANTIATE_TEST_SUITE_P(Switch, NoCarrierTest, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& param) {
  return std::string(param.param ? "WithT" : "WithoutT");
});

TEST(CallFlow, ALineHeldWithoutEndEndsTheCallSavedAfterFourMinutes) {
  CallRig rig;
  rig.SignOnNewCaller();
  rig.Caller("\x13");  // XOFF at the main menu, and never XON
  int64_t heldAt = -1;
  rig.line.AddStep(0, [&] { heldAt = rig.clock.MonotonicMs(); });
  EXPECT_EQ(rig.Run(), 0);
  ASSERT_GE(heldAt, 0);
  // Each character waits 20 seconds for a held line: without the end, the farewell alone
  // would take half an hour before anything was saved.
  EXPECT_LT(rig.clock.MonotonicMs() - heldAt, 4 * 60'000 + 30'000);
  ASSERT_EQ(rig.SavedPlayers().size(), 1u);
  EXPECT_EQ(rig.SavedPlayers()[0].name.Text(), Key("John Smith"));
}

TEST(CallFlow, TimeRunningOutInTheMainMenuStoresZero) {
  BbsFiles files;
  files.bbsMinutes = "2";
  CallRig rig(files);
  rig.SignOnNewCaller();
  // Keep the caller busy so that inactivity does not end the call first.
  for (int i = 0; i < 3; ++i) rig.Caller("X", 50'000);
  rig.Run();
  EXPECT_TRUE(Contains(rig.Sent(), ">>>>>> I'm Sorry you have used up all of your time for today. <<<<<<"));
  EXPECT_EQ(rig.SavedPlayers().at(0).minutesLeft, 0);
}

TEST(CallFlow, ChallengeFileRewriteDropsFinishedRecordsAtTheEnd) {
  BbsFiles files;
  std::string finished(13, '\0');
  finished[0] = 2;
  finished[2] = 3;
  finished[12] = 25;
  std::string waiting(13, '\0');
  waiting[0] = 4;
  waiting[2] = 5;
  waiting[12] = 9;
  files.challenges = finished + waiting;
  CallRig rig(files);
  rig.SignOnNewCaller();
  rig.Caller("Q");
  rig.Caller("Y\r");
  rig.Run();
  EXPECT_EQ(rig.File("KESTCHAL.POK"), waiting);
}

struct QuitCase {
  const char* name;
  const char* answer;
  bool ends;
};

void PrintTo(const QuitCase& c, std::ostream* os) { *os << c.name; }

class QuitQuestionTest : public ::testing::TestWithParam<QuitCase> {};

TEST_P(QuitQuestionTest, OnlyAnAnswerStartingWithYEndsTheCall) {
  CallRig rig;
  rig.SignOnNewCaller();
  rig.Caller("Q");
  rig.Caller(GetParam().answer);
  rig.Run();  // a call that goes on ends for inactivity in the end
  EXPECT_EQ(Contains(rig.Sent(), "\x1b[32m Are you sure (Y,N)?"), true);
  // After a "no" the question is wiped and the light bar comes back.
  std::size_t question = rig.Sent().find("Are you sure");
  std::string after = rig.Sent().substr(question);
  EXPECT_EQ(Contains(after, "\x1b[9;35H" + std::string(36, ' ')), !GetParam().ends);
}

INSTANTIATE_TEST_SUITE_P(Answers, QuitQuestionTest,
                         ::testing::Values(QuitCase{"Yes", "yes\r", true}, QuitCase{"YesInCapitals", "YES\r", true},
                                           QuitCase{"Y", "y\r", true}, QuitCase{"No", "no\r", false},
                                           QuitCase{"EnterAlone", "\r", false}, QuitCase{"Q", "q\r", false}),
                         [](const ::testing::TestParamInfo<QuitCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace kestrine::testing

namespace kestrine::testing {
namespace {

TEST(CallFlow, NoRoomForANewPlayerWhenTheTableIsFull) {
  BbsFiles files;
  for (int i = 1; i <= 1999; ++i) {
    files.players += RecordBytes(Known("Player " + std::to_string(i), 100.0 + i, static_cast<int16_t>(i), "1221", 5));
  }
  CallRig rig(files);
  rig.SignOnNewCaller();
  EXPECT_EQ(rig.Run(), 0);
  EXPECT_TRUE(Contains(rig.Sent(), "has no room for new players"));
  EXPECT_TRUE(Contains(rig.Sent(), "Returning you to Test BBS"));
  EXPECT_FALSE(Contains(rig.Sent(), "WELCOME to The Kestrine Poker"));
  EXPECT_EQ(rig.File("KESTUSER.DAT"), files.players);
}

TEST(CallFlow, ASecondCopyWaitsForTheFirstThenHandsTheCallerBack) {
  BbsFiles files;
  files.players = RecordBytes(Known("John Smith", 750, 1, "1221", 9));
  CallRig rig(files);
  VirtualClock otherClock;
  auto held = TakeLock(rig.dir.path(), otherClock, 0);
  ASSERT_TRUE(held.has_value());
  rig.SignOnKnownCaller();
  EXPECT_EQ(rig.Run(), 0);
  EXPECT_TRUE(Contains(rig.Sent(), "being played on another line"));
  EXPECT_TRUE(Contains(rig.Sent(), "Returning you to Test BBS"));
  EXPECT_EQ(rig.File("KESTUSER.DAT"), files.players);
  EXPECT_EQ(rig.File("KESTCHAL.POK"), "");
  EXPECT_GE(rig.clock.MonotonicMs(), 5000);  // it waited its few seconds for the lock first
}

}  // namespace
}  // namespace kestrine::testing

namespace kestrine::testing {
namespace {

std::string Junk(std::mt19937& random, std::size_t size) {
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  return bytes;
}

// Files edited by hand, copied from another system or simply damaged: whatever they hold,
// the call runs its course and the door ends normally.
TEST(CallFlow, DamagedFilesNeverStopACall) {
  std::mt19937 random(20261222);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    BbsFiles files;
    // The directory line stays usable so the drop file is found; everything else is junk.
    files.config = Junk(random, random() % 40) + "\n.\n" + Junk(random, random() % 300) + "\n" +
                   Junk(random, random() % 20) + "\r" + Junk(random, random() % 400);
    files.callerFirst = Junk(random, random() % 90);
    files.callerLast = Junk(random, random() % 90);
    files.bbsMinutes = Junk(random, random() % 8);
    files.speedLine = Junk(random, random() % 30);
    files.welcome = Junk(random, random() % 2000);
    files.players = Junk(random, 78 * (random() % 6) + (round % 3 == 0 ? random() % 78 : 0));
    files.challenges = Junk(random, 13 * (random() % 6));
    for (char& c : files.callerFirst) if (c == '\r' || c == '\n' || c == 0x1A) c = 'x';
    for (char& c : files.callerLast) if (c == '\r' || c == '\n' || c == 0x1A) c = 'x';
    for (char& c : files.speedLine) if (c == '\r' || c == '\n' || c == 0x1A) c = 'x';
    for (char& c : files.bbsMinutes) if (c == '\r' || c == '\n' || c == 0x1A) c = 'x';
    CallRig rig(files);
    rig.SignOnNewCaller();
    rig.Caller("\r");  // a known caller's bet prompt, or the first key of the menu
    rig.Caller("d");
    rig.Caller("\r");
    rig.Caller("\r");
    rig.Caller("y");
    rig.Caller("Q");
    rig.Caller("Y\r");
    EXPECT_EQ(rig.Run(), 0);
  }
}

}  // namespace
}  // namespace kestrine::testing
