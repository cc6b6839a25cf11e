// The door as a sysop installs it: this build installed into a scratch prefix, a door
// directory made from the installed template and configured by the installed setup program,
// and a call through the installed door started the way most Linux BBS packages start a
// native door, on a pseudo-terminal that is its standard input and output.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "common/file_io.h"
#include "door/players/player_record.h"
#include "tests/screens/main_screen_rows.h"
#include "tests/support/caller_screen.h"
#include "tests/support/door_line.h"
#include "tests/support/piped_run.h"
#include "tests/support/real_files.h"
#include "tests/support/temp_dir.h"

namespace kestrine::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The light bar on Deal Hand: the main menu waits for a key.
constexpr std::string_view kLightBarOnDealHand = "\x1b[31;1;42m\x1b[36mD";

// A telnet caller's Enter as such a BBS passes it on.
constexpr std::string_view kEnter{"\r\0", 2};

std::string Enter(std::string_view before = "") { return std::string(before) + std::string(kEnter); }

// How often text occurs in what the caller received.
std::size_t Occurrences(const std::string& received, std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = received.find(text); at != std::string::npos; at = received.find(text, at + text.size())) {
    ++count;
  }
  return count;
}

class InstalledDoor : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(KESTRINE_CMAKE_COMMAND)) GTEST_SKIP() << "no cmake at " << KESTRINE_CMAKE_COMMAND;
    if (!fs::exists(fs::path(KESTRINE_BUILD_DIR) / "cmake_install.cmake")) {
      GTEST_SKIP() << "the build directory " << KESTRINE_BUILD_DIR << " has no install rules";
    }
    const PipedRun install = RunPiped(KESTRINE_CMAKE_COMMAND,
                                      {.args = {"--install", KESTRINE_BUILD_DIR, "--prefix", prefix().string()},
                                       .timeout = 60s});
    ASSERT_EQ(install.exitCode, 0) << install.output;
  }

  fs::path prefix() const { return scratch / "prefix"; }
  fs::path doorDir() const { return scratch / "door"; }
  fs::path templateDir() const { return prefix() / "share/kestrine/template"; }

  TempDir scratch;
};

TEST_F(InstalledDoor, PutsTheProgramsTheManualPagesTheGuideAndTheTemplateInPlace) {
  for (const char* program : {"bin/kestrine", "bin/kestrine-setup", "bin/kestrine-term", "bin/kestrine-admin"}) {
    EXPECT_EQ(::access((prefix() / program).c_str(), X_OK), 0) << program;
  }
  for (const char* page : {"share/man/man6/kestrine.6", "share/man/man6/kestrine-setup.6", "share/man/man6/kestrine-admin.6",
                           "share/man/man6/kestrine-term.6", "share/doc/kestrine/guide.md",
                           "share/doc/kestrine/serial-line.md", "share/doc/kestrine/README.md"}) {
    EXPECT_TRUE(fs::is_regular_file(prefix() / page)) << page;
  }
  // The BBS writes the drop file and kestrine-setup the configuration: neither comes with it.
  EXPECT_EQ(scratch.Names("prefix/share/kestrine/template"),
            (std::vector<std::string>{"KESTCHAL.POK", "KESTRINE.INI", "KESTUSER.DAT", "OPEN.POK", "setup.pok"}));
  const Result<std::string> settings =
      ReadFileBytes(RealFiles(), fs::path(KESTRINE_SOURCE_DIR) / "sample" / "KESTRINE.INI");
  ASSERT_TRUE(settings.ok()) << settings.status().Text();
  EXPECT_EQ(scratch.Read("prefix/share/kestrine/template/KESTRINE.INI"), *settings);
  EXPECT_EQ(scratch.Read("prefix/share/kestrine/template/KESTUSER.DAT"), "");
  EXPECT_EQ(scratch.Read("prefix/share/kestrine/template/KESTCHAL.POK"), "");
  EXPECT_NE(scratch.Read("prefix/share/kestrine/template/OPEN.POK").find('^'), std::string::npos)
      << "the welcome shows the starting money";
}

// The files a Markdown text links to by a relative path (a picture, another text), without
// the part after #; links to a place in the text itself or to the web are left out.
std::vector<std::string> RelativeLinks(const std::string& text) {
  std::vector<std::string> links;
  for (std::size_t at = text.find("]("); at != std::string::npos; at = text.find("](", at + 2)) {
    const std::size_t end = text.find(')', at + 2);
    if (end == std::string::npos) break;
    std::string target = text.substr(at + 2, end - at - 2);
    target = target.substr(0, target.find('#'));
    if (!target.empty() && target.find("://") == std::string::npos) links.push_back(target);
  }
  return links;
}

TEST_F(InstalledDoor, EveryPictureAndTextTheGuideAndTheReadmeLinkIsInstalledWhereTheLinkLeads) {
  const fs::path docs = prefix() / "share/doc/kestrine";
  std::size_t pictures = 0;
  for (const char* text : {"guide.md", "README.md", "serial-line.md"}) {
    const std::string name = std::string("prefix/share/doc/kestrine/") + text;
    for (const std::string& link : RelativeLinks(scratch.Read(name))) {
      EXPECT_TRUE(fs::is_regular_file(docs / link)) << text << " links " << link;
      if (link.ends_with(".png")) ++pictures;
    }
  }
  EXPECT_GT(pictures, 0u) << "the guide and the README show the screens";
}

// The drop file a BBS writes for the caller, in the door's directory.
constexpr std::string_view kDropFile =
    "INSTALL TEST BBS\r\nSAMPLE\r\nSYSOP\r\nCOM1\r\n38400 BAUD,N,8,1\r\n0\r\nANN\r\nLEE\r\n"
    "ANYTOWN, EARTH\r\n1\r\n100\r\n60\r\n";

// The setup program's answers: the BBS's name, the drop file in the door's directory, COM 1,
// 30 minutes a day, 500 to start with, no locked speed.
constexpr std::string_view kSetupAnswers = "Install Test BBS\n.\n1\n30\n500\nN\n";

// The screens of the call, as the caller sees them once each is complete.
constexpr std::string_view kAnsiNotice = R"(Please Note that "The Kestrine Poker" requires ANSI Support

 Press Any Key To Continue or hit "X" to exit...)";

// The template's welcome, its ^ showing the configured starting money.
constexpr std::string_view kWelcome = R"(
   ╔══════════════════════════════════════════════════════════════════╗
   ║          Welcome to the card room of The Kestrine Poker          ║
   ╚══════════════════════════════════════════════════════════════════╝

   Five-card draw against the house, for play money. Hold the cards
   you want, draw for the rest, and the pay table pays what you hold.
   New players sit down with a bank of $500

   From the Challenge menu you can take on another player: each of
   you plays five hands for points, and the higher score wins the stake.

   Press any key to take your seat...)";

constexpr std::string_view kNewPlayer = R"(



                         WELCOME to The Kestrine Poker




              Your seat at the table is ready and your bank is filled.
              Play a few hands, climb the rankings, and challenge the
              other players once you feel lucky.
              Have Fun and Enjoy.......



     Please send any suggestions or comments to the SysOp as well.........Enjoy!


                   Press Enter to Continue)";

constexpr std::string_view kChallengeReport = R"(   Checking for any waiting challenges.....




 No Challenges have been found for you....

 Why not challenge other people ....














           Press Enter to Continue)";

// The main screen up to the panel's Time Left: the menu and the status panel with the
// caller's bank and bet.
constexpr std::string_view kMainScreenTop = R"( ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀
 █     The Kestrine Poker  ▄ ██                    MAIN MENU   ▄               █
 █    ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀ ██                  ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀               █
 █────────┤ Status ├─────────██                                                █
 █ Name :Ann Lee             ██   Change Bet       View Values   +Challenge    █
 █ Ranking :# 1    of  1     ██   Deal Hand        Top Winners   Your Stats    █
 █ Bank    :$        500.00  ██   Refresh Screen   Near Ranks    Quit Poker    █
 █ Current Bet :$     10.00  ██                                                █
 █───────────────────────────██                                                █)";
// The panel's lower edge and the empty row above the table; the table, with its five card
// backs, is every main screen's.
constexpr std::string_view kTableEdge = R"( ▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░)";

std::string MainScreen(int minutesLeft) {
  return std::string(kMainScreenTop) + "\n █    Time Left  :  " + std::to_string(minutesLeft) +
         " Min.  ██  Use Arrow Keys to Move - <Enter> to Select    █\n" + std::string(kTableEdge) + "\n" +
         std::string(kCardTableRows);
}

constexpr std::string_view kFarewell = R"(












                    Thanks for playing The Kestrine Poker

                    Please hold while I save your record....



          Thank-You..... Now Returning you to Install Test BBS)";

// The minutes the panel shows at Time Left: the day's 30, or 29 once a minute has passed.
int MinutesShown(CallerScreen& screen) {
  const std::string text = screen.Text(21, 10, 2);
  return text == "30" ? 30 : text == "29" ? 29 : -1;
}

bool Shows(const CallerScreen& screen, std::string_view text) { return screen.Dump().find(text) != std::string::npos; }

TEST_F(InstalledDoor, ACallOnTheBbsPseudoTerminalPlaysAHandAndSavesThePlayer) {
  if (!fs::exists("/dev/tty")) GTEST_SKIP() << "no /dev/tty to link the line to";
  // The sysop's steps: a door directory from the template, the setup program run there, the
  // line linked to the door's controlling terminal.
  fs::copy(templateDir(), doorDir());
  PipedOptions setupRun;
  setupRun.workDir = doorDir();
  const PipedRun setup = RunPiped(prefix() / "bin/kestrine-setup", setupRun, kSetupAnswers);
  ASSERT_EQ(setup.exitCode, 0) << setup.output;
  scratch.Write("door/DORINFO1.DEF", kDropFile);
  fs::create_symlink("/dev/tty", doorDir() / "com1");

  DoorLine::Options bbs;
  bbs.program = (prefix() / "bin/kestrine").string();
  bbs.lineOnStdio = true;
  std::optional<DoorLine> started;
  try {
    started.emplace(doorDir(), bbs);
  } catch (const std::runtime_error& error) {
    GTEST_SKIP() << "no pseudo-terminal for the call: " << error.what();
  }
  DoorLine& door = *started;

  ASSERT_TRUE(door.ReadUntil("Press Any Key To Continue or hit \"X\" to exit...\r"));
  EXPECT_TRUE(ScreenMatches(door.screen().model(), kAnsiNotice));
  door.Send(Enter());
  ASSERT_TRUE(door.ReadUntil("DO YOU HAVE A COLOUR MONITOR   (Y/N) <ENTER=>YES>  -> "));
  door.Send("Y");
  ASSERT_TRUE(door.ReadUntil("\x1b[23;19H"));  // the title's flashing line
  door.Send(" ");
  ASSERT_TRUE(door.ReadUntil("Checking user file.....please hold....."));
  ASSERT_TRUE(door.ReadUntil(
      [](const CallerScreen& screen) { return Shows(screen, "Press any key to take your seat"); }, "the welcome"));
  EXPECT_TRUE(ScreenMatches(door.screen().model(), kWelcome));
  door.Send(Enter());
  ASSERT_TRUE(door.ReadUntil("WELCOME to The Kestrine Poker"));
  ASSERT_TRUE(door.ReadUntil("Press Enter to Continue"));
  EXPECT_TRUE(ScreenMatches(door.screen().model(), kNewPlayer));
  door.Send(Enter());
  ASSERT_TRUE(door.ReadUntil("Checking for any waiting challenges"));
  ASSERT_TRUE(door.ReadUntil("Press Enter to Continue"));
  EXPECT_TRUE(ScreenMatches(door.screen().model(), kChallengeReport));
  door.Send(Enter());
  ASSERT_TRUE(door.ReadUntil("Enter amount to bet on each hand (1-"));
  ASSERT_TRUE(door.ReadUntil(" -> "));
  door.Send(Enter("10"));
  ASSERT_TRUE(door.ReadUntil(kLightBarOnDealHand));
  const int minutes = MinutesShown(door.screen());
  EXPECT_TRUE(ScreenMatches(door.screen().model(), MainScreen(minutes)));

  // A hand: dealt, every card held, settled.
  door.Send("D");
  ASSERT_TRUE(door.ReadUntil(
      [](const CallerScreen& screen) { return Shows(screen, "<SPACE> Toggles <ENTER> Done"); }, "the hold step"));
  EXPECT_EQ(door.screen().Text(1, 15, 80).find("▓"), std::string::npos) << "the cards dealt face up\n"
                                                                     << door.screen().Dump();
  door.Send(Enter());
  ASSERT_TRUE(door.ReadUntil(
      [](const CallerScreen& screen) {
        return screen.Text(45, 9, 23) == "Press Enter to Continue" && Shows(screen, "HAND:");
      },
      "the hand's result"));
  door.Send(Enter());
  ASSERT_TRUE(door.ReadUntil(kLightBarOnDealHand)) << "back in the main menu";

  door.Send("Q");
  ASSERT_TRUE(door.ReadUntil("Are you sure (Y,N)?"));
  door.Send(Enter("Y"));
  ASSERT_TRUE(door.ReadUntil("Now Returning you to "));
  EXPECT_EQ(door.WaitForExit(), 0);
  EXPECT_TRUE(ScreenMatches(door.screen().model(), kFarewell));

  // Each screen came once: none was drawn twice over itself, as a doubled key would make it.
  for (std::string_view heading : {"requires ANSI Support", "DO YOU HAVE A COLOUR MONITOR", "Checking user file",
                                   "Welcome to the card room", "WELCOME to The Kestrine Poker",
                                   "Checking for any waiting challenges", "MAIN MENU", "Enter amount to bet",
                                   "Toggles", "Are you sure (Y,N)?", "Thanks for playing"}) {
    EXPECT_EQ(Occurrences(door.received(), heading), 1u) << heading;
  }

  const std::string saved = scratch.Read("door/KESTUSER.DAT");
  ASSERT_EQ(saved.size(), players::kPlayerRecordSize) << "one player";
  EXPECT_EQ(saved.substr(2, 8), std::string("\x24" "Ann Lee", 8)) << "the caller's name";
  // The template's settings have a hand cut short settled, so the hand was noted in progress.
  EXPECT_EQ(scratch.Names("door"),
            (std::vector<std::string>{"DORINFO1.DEF", "KESTCHAL.POK", "KESTPLAY.DAT", "KESTRINE.INI", "KESTUSER.DAT",
                                      "OPEN.POK", "com1", "kestcall.lck", "kestrine.dat", "kestrine.log",
                                      "kestuser.lck", "setup.pok"}))
      << "nothing left of the save";
  const std::string log = scratch.Read("door/kestrine.log");
  EXPECT_NE(log.find("] Ann Lee: call started (COM 1 at 38400 bit/s)\n"), std::string::npos) << log;
  EXPECT_NE(log.find("] Ann Lee: call ended: quit\n"), std::string::npos) << log;
}

}  // namespace
}  // namespace kestrine::testing
