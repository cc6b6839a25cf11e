// The real door played at the sysop's own terminal (-L), laid out as `make play` lays it out:
// COM 1 is that terminal, so no serial line is touched.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/caller_screen.h"
#include "tests/support/door_line.h"
#include "tests/support/pty_session.h"

namespace kestrine::testing {
namespace {

using namespace std::chrono_literals;

class LocalPlayTest : public ::testing::Test {
 protected:
  LocalPlayTest() { std::filesystem::create_symlink("/dev/tty", bbs.path() / "com1"); }

  void Start() { session.emplace(KESTRINE_DOOR_BINARY, PtySession::Options{bbs.path(), {"-L"}}); }

  // The sysop's terminal, drawn by the door's renderer, shows the text.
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
