// The real door played at the sysop's own terminal (-L), laid out as `make play` lays it out:
// COM 1 is that terminal, so no serial line is touched.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/caller_screen.h"
#include "tests/support/door_line.h"
#include "tests/support/pty_session.h"

namespace kestrine::testing {
namespace {

using namespace std::chrono_literals;

// The door on a terminal of its own, which it takes for the sysop's.
class OwnTerminalTest : public ::testing::Test {
 protected:
  void Start(std::vector<std::string> args) { session.emplace(KESTRINE_DOOR_BINARY, PtySession::Options{bbs.path(), args}); }

  // The terminal, drawn by the door's renderer, shows the text.
  ::testing::AssertionResult Shows(std::string_view text, std::chrono::milliseconds timeout = 10s) {
    std::string screen;
    auto shown = [&](const std::string& output) {
      XtermScreen xterm;
      xterm.Feed(output);
      screen = xterm.Dump();
      return screen.find(text) != std::string::npos;
    };
    if (session->WaitUntil(shown, timeout)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "never showed \"" << text << "\":\n" << screen;
  }

  BbsDirectory bbs;
  std::optional<PtySession> session;
};

class LocalPlayTest : public OwnTerminalTest {
 protected:
  LocalPlayTest() { std::filesystem::create_symlink("/dev/tty", bbs.path() / "com1"); }
  void Start() { OwnTerminalTest::Start({"-L"}); }
};

// Under BBS software the door's terminal is the caller's. A com1 link with a typo leaves the
// door without its line: the terminal it takes for the sysop's must not get the sysop's keys.
class BrokenLineLinkTest : public OwnTerminalTest {
 protected:
  BrokenLineLinkTest() { std::filesystem::create_symlink("/dev/ttyS9-typo", bbs.path() / "com1"); }
};

TEST_F(BrokenLineLinkTest, WithoutTheSwitchTheCallEndsAndTheLogSaysWhy) {
  const std::string players = bbs.Read("KESTUSER.DAT");
  Start({});
  EXPECT_EQ(session->WaitForExit(5s), 0);
  EXPECT_EQ(session->output().find("SYSOP :->"), std::string::npos);
  const std::string log = bbs.Read("kestrine.log");
  // The log names where the sysop's link leads.
  EXPECT_NE(log.find("Local Player: Error in Opening Port: COM 1, com1 -> /dev/ttyS9-typo: No such file or directory\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("Local Player: no carrier: call ended\n"), std::string::npos) << log;
  EXPECT_EQ(bbs.Read("KESTUSER.DAT"), players);
}

TEST_F(BrokenLineLinkTest, WithTheSwitchTheSysopTakesTheCall) {
  Start({"-T"});
  ASSERT_TRUE(Shows("SYSOP :-> To Use Locally through your bbs PRESS ANY KEY NOW!"));
  session->Write("k");
  ASSERT_TRUE(Shows("DO YOU HAVE A COLOUR MONITOR"));
  session->Write("\x18");  // the sysop's Ctrl-X
  EXPECT_EQ(session->WaitForExit(5s), 0);
  EXPECT_NE(bbs.Read("kestrine.log").find("no carrier: the sysop took the call for local play"), std::string::npos);
}

TEST_F(LocalPlayTest, AHangUpSignalEndsALocalCallSaved) {
  Start();
  ASSERT_TRUE(Shows("Full Name"));
  session->Write("Sam Sysop\r");
  ASSERT_TRUE(Shows("COLOUR MONITOR"));
  session->Write("Y");
  ASSERT_TRUE(Shows("Press ANY KEY"));  // the title
  session->Write("x");
  ASSERT_TRUE(Shows("Press any key"));  // the sample's welcome text
  session->Write("x");
  ASSERT_TRUE(Shows("WELCOME to The Kestrine Poker"));
  session->Write("\r");
  ASSERT_TRUE(Shows("No Challenges have been found for you"));
  session->Signal(SIGTERM);
  EXPECT_EQ(session->WaitForExit(5s), 0);
  const std::string saved = bbs.Read("KESTUSER.DAT");
  ASSERT_EQ(saved.size(), 78u) << "the new player is saved";
  EXPECT_EQ(saved.substr(3, 9), "Sam Sysop");
}

TEST_F(LocalPlayTest, KeysTypedQuicklyAtTheConsoleAreAllTaken) {
  Start();
  ASSERT_TRUE(Shows("Full Name"));
  session->Write("Sam Sysop\r");
  ASSERT_TRUE(Shows("COLOUR MONITOR"));
  session->Write("Y");
  ASSERT_TRUE(Shows("Press ANY KEY"));
  session->Write("x");
  ASSERT_TRUE(Shows("Press any key"));
  session->Write("x");
  ASSERT_TRUE(Shows("WELCOME to The Kestrine Poker"));
  session->Write("\r");
  ASSERT_TRUE(Shows("No Challenges have been found for you"));
  session->Write("\r");
  ASSERT_TRUE(Shows("Enter amount to bet on each hand (1-51)"));
  session->Write("10\r");  // in one piece, as fast as a paste
  EXPECT_TRUE(Shows("Current Bet :$     10.00"));
  session->Write("Q");
  ASSERT_TRUE(Shows("Are you sure"));
  session->Write("Y\r");
  EXPECT_EQ(session->WaitForExit(5s), 0);
}

}  // namespace
}  // namespace kestrine::testing
