// kestrine-term on a pseudo-terminal of its own, as a person at a Linux terminal runs it: the
// test reads its screen back the way xterm shows it and types at it.
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include "common/unique_fd.h"
#include "term/caller_terminal.h"
#include "tests/support/caller_screen.h"
#include "tests/support/door_line.h"
#include "tests/support/pty_session.h"

namespace kestrine::testing {
namespace {

using namespace std::chrono_literals;

// What kestrine-term's terminal shows after all it was sent.
std::string Shown(const std::string& output) {
  XtermScreen host;
  host.Feed(output);
  return host.Dump();
}

// The first count rows of a dump.
std::string FirstRows(const std::string& dump, int count) {
  std::size_t end = 0;
  for (int i = 0; i < count && end != std::string::npos; ++i) end = dump.find('\n', end + (i > 0 ? 1 : 0));
  return dump.substr(0, end);
}

::testing::AssertionResult WaitToSee(PtySession& session, std::string_view text) {
  if (session.WaitUntil([text](const std::string& output) { return Shown(output).find(text) != std::string::npos; })) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "never shown: " << text << "\nThe screen:\n" << Shown(session.output());
}

// kestrine-term playing the caller of a door started in a sample BBS directory.
class TermDoorTest : public ::testing::Test {
 protected:
  TermDoorTest() { bbs.SetCaller("Ann", "Example"); }
  PtySession Start() {
    PtySession::Options options;
    options.args = {"--door", bbs.path().string()};
    return PtySession(KESTRINE_TERM_BINARY, options);
  }
  // The caller's side up to the main menu, each key sent once the screen it answers is shown
  // (the door throws away keys typed ahead where it purges its input).
  static ::testing::AssertionResult SignOn(PtySession& session) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> steps = {
        {{"Press Any Key To Continue or hit \"X\" to exit..."}, "\r"},
        {{"DO YOU HAVE A COLOUR MONITOR"}, "Y"},
        {{"Press Any Key"}, " "},
        {{"Press any key to take your seat"}, "\r"},
        {{"WELCOME to The Kestrine Poker", "Press Enter to Continue"}, "\r"},
        {{"Checking for any waiting challenges", "Press Enter to Continue"}, "\r"},
        {{"Enter amount to bet on each hand (1-", " -> "}, "10\r"},
        {{"Deal Hand", "Quit Poker"}, ""},
    };
    for (const auto& [texts, keys] : steps) {
      for (const std::string& text : texts) {
        if (auto seen = WaitToSee(session, text); !seen) return seen;
      }
      session.Write(keys);
    }
    return ::testing::AssertionSuccess();
  }
  // The caller signs on and quits from the main menu: the door ends the call, and
  // kestrine-term ends with it.
  static void QuitFromTheMenu(PtySession& session) {
    ASSERT_TRUE(SignOn(session));
    session.Write("Q");
    ASSERT_TRUE(WaitToSee(session, "Are you sure (Y,N)?"));
    session.Write("Y\r");
    EXPECT_EQ(session.WaitForExit(), 0);
    EXPECT_NE(session.output().find("kestrine-term: the door has ended the call (the door's exit code 0)"),
              std::string::npos)
        << session.output();
  }
  // The caller signs on and hangs up with Ctrl-]: kestrine-term waits for the door, which
  // has written its log and its player file by then.
  void HangUpAtTheMenu(PtySession& session) const {
    ASSERT_TRUE(SignOn(session));
    session.Write(std::string(1, static_cast<char>(term::kQuitKey)));
    EXPECT_EQ(session.WaitForExit(), 0);
    // The door's own end is a clean one too: a crash while it saves would show only here.
    EXPECT_NE(session.output().find("kestrine-term: ended with Ctrl-] (the door's exit code 0)"), std::string::npos)
        << session.output();
    EXPECT_NE(bbs.Read("kestrine.log").find("Ann Example: call ended"), std::string::npos) << bbs.Read("kestrine.log");
    EXPECT_EQ(bbs.Read("KESTUSER.DAT").size(), 78u) << "the caller's record saved";
  }
  BbsDirectory bbs;
};

TEST_F(TermDoorTest, ShowsTheDoorsAnsiNoticeAsABbsTerminalDoes) {
  PtySession session = Start();
  ASSERT_TRUE(WaitToSee(session, "Press Any Key To Continue or hit \"X\" to exit..."));
  EXPECT_EQ(FirstRows(Shown(session.output()), 4),
            "Please Note that \"The Kestrine Poker\" requires ANSI Support\n"
            "\n"
            " Press Any Key To Continue or hit \"X\" to exit...\n");
}

TEST_F(TermDoorTest, KeysReachTheDoorAndItsEndEndsTheTerminal) {
  PtySession session = Start();
  ASSERT_NO_FATAL_FAILURE(QuitFromTheMenu(session));
  EXPECT_NE(bbs.Read("kestrine.log").find("Ann Example: call ended: quit"), std::string::npos);
  EXPECT_FALSE(bbs.Exists("com1")) << "the link made for the call is taken away after it";
}

TEST_F(TermDoorTest, TheQuitKeyHangsUpAndTheDoorSavesBeforeItEnds) {
  PtySession session = Start();
  ASSERT_NO_FATAL_FAILURE(HangUpAtTheMenu(session));
}

TEST_F(TermDoorTest, AComOneThatIsNoPseudoTerminalLinkIsLeftAlone) {
  bbs.Write("com1", "the sysop's own file");
  PtySession::Options options;
  options.args = {"--door", bbs.path().string()};
  PtySession session(KESTRINE_TERM_BINARY, options);
  EXPECT_EQ(session.WaitForExit(), 1);
  EXPECT_NE(session.output().find("is left alone"), std::string::npos) << session.output();
  EXPECT_EQ(bbs.Read("com1"), "the sysop's own file");
}

// kestrine-term --node: the door in a node laid out as the guide says, com1 linked to /dev/tty,
// run on kestrine-term's pseudo-terminal as its controlling terminal and standard input and
// output, the way a BBS that runs doors on a pseudo-terminal starts it.
class TermNodeTest : public TermDoorTest {
 protected:
  TermNodeTest() { std::filesystem::create_symlink("/dev/tty", bbs.path() / "com1"); }
  PtySession StartNode() {
    PtySession::Options options;
    options.args = {"--node", bbs.path().string()};
    return PtySession(KESTRINE_TERM_BINARY, options);
  }
  std::string ComOne() const { return std::filesystem::read_symlink(bbs.path() / "com1").string(); }
};

TEST_F(TermNodeTest, TheDoorPlaysOnItsOwnTerminalAndTheNodeStaysAsItWas) {
  PtySession session = StartNode();
  ASSERT_NO_FATAL_FAILURE(QuitFromTheMenu(session));
  // /dev/tty opened as the line: only a door whose controlling terminal is the pseudo-terminal
  // gets that far.
  const std::string log = bbs.Read("kestrine.log");
  EXPECT_NE(log.find("] Ann Example: call started (COM 1 at "), std::string::npos) << log;
  EXPECT_NE(log.find("] Ann Example: call ended: quit\n"), std::string::npos) << log;
  EXPECT_EQ(ComOne(), "/dev/tty");
  EXPECT_EQ(bbs.Names(), BbsDirectory::kNamesAfterACall) << "nothing of kestrine-term's left in the node";
}

TEST_F(TermNodeTest, TheQuitKeyHangsUpOnTheDoorWhichSavesBeforeItEnds) {
  PtySession session = StartNode();
  ASSERT_NO_FATAL_FAILURE(HangUpAtTheMenu(session));
  EXPECT_EQ(ComOne(), "/dev/tty");
}

TEST_F(TermNodeTest, ADirectoryThatIsNotThereIsRefused) {
  PtySession::Options options;
  options.args = {"--node", (bbs.path() / "no-such-node").string()};
  PtySession session(KESTRINE_TERM_BINARY, options);
  EXPECT_EQ(session.WaitForExit(), 1);
  EXPECT_NE(session.output().find("no-such-node is no directory"), std::string::npos) << session.output();
}

// kestrine-term on a device: here the slave of a pseudo-terminal whose master the test holds,
// as a null-modem cable would join it to a door.
class TermDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    master.reset(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
    ASSERT_TRUE(master);
    ASSERT_EQ(grantpt(master.get()), 0);
    ASSERT_EQ(unlockpt(master.get()), 0);
    PtySession::Options options;
    options.args = {ptsname(master.get())};
    session = std::make_unique<PtySession>(KESTRINE_TERM_BINARY, options);
    // Its first frame: the device is open and in raw mode by then.
    ASSERT_TRUE(session->WaitUntil([](const std::string& output) { return !output.empty(); }));
  }
  void Send(std::string_view bytes) const {
    ASSERT_EQ(write(master.get(), bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // What the far end has received once count bytes have come (or a few seconds have passed).
  std::string Received(std::size_t count) const {
    std::string got;
    char buffer[256];
    while (got.size() < count) {
      pollfd pfd{master.get(), POLLIN, 0};
      if (poll(&pfd, 1, 5000) <= 0) break;
      const ssize_t n = read(master.get(), buffer, sizeof buffer);
      if (n <= 0) break;
      got.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
  }
  UniqueFd master;
  std::unique_ptr<PtySession> session;
};

TEST_F(TermDeviceTest, ShowsCodePage437AnsiAsABbsTerminalDoes) {
  // A clear that homes the cursor, a glyph of code page 437 and a bare LF that keeps the column.
  Send("junk\x1b[2J\xDA\xC4\xBF\x1b[3;5H\x03\n!");
  ASSERT_TRUE(WaitToSee(*session, "!"));
  EXPECT_EQ(FirstRows(Shown(session->output()), 5), "┌─┐\n\n    ♥\n     !\n");
}

TEST_F(TermDeviceTest, SendsKeysAsABbsTerminalDoes) {
  session->Write("a\r\x1b[A\x1b[B\x1bOC\x1b[D");
  EXPECT_EQ(Received(14), "a\r\x1b[A\x1b[B\x1b[C\x1b[D");
}

TEST_F(TermDeviceTest, AnswersACursorPositionRequestAsABbsTerminalDoes) {
  Send("\x1b[2J\x1b[3;5Hxy\x1b[6n");
  EXPECT_EQ(Received(6), "\x1b[3;7R");
}

TEST_F(TermDeviceTest, EndsWhenTheLineCloses) {
  master.reset();
  EXPECT_EQ(session->WaitForExit(), 0);
  EXPECT_NE(session->output().find("kestrine-term: the line has closed"), std::string::npos) << session->output();
}

struct BadCommandLine {
  const char* name;
  std::vector<std::string> words;
};

class TermCommandLineTest : public ::testing::TestWithParam<BadCommandLine> {};

TEST_P(TermCommandLineTest, IsRefusedWithTheUsage) {
  std::string error;
  EXPECT_FALSE(term::ParseArguments(GetParam().words, error));
  EXPECT_FALSE(error.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, TermCommandLineTest,
                         ::testing::Values(BadCommandLine{"Nothing", {}}, BadCommandLine{"UnknownOption", {"-x"}},
                                           BadCommandLine{"DoorWithoutDirectory", {"--door"}},
                                           BadCommandLine{"TwoDevices", {"/dev/ttyS0", "/dev/ttyS1"}},
                                           BadCommandLine{"DoorArgumentsWithoutDashes", {"--door", "dir", "-L"}},
                                           BadCommandLine{"NodeWithoutDirectory", {"--node"}},
                                           BadCommandLine{"NodeArgumentsWithoutDashes", {"--node", "dir", "-D", "x"}}),
                         [](const ::testing::TestParamInfo<BadCommandLine>& param) { return param.param.name; });

TEST(TermCommandLine, TheDoorsArgumentsFollowTheDashes) {
  std::string error;
  const std::optional<term::Arguments> arguments = term::ParseArguments({"--door", "node1", "--", "-T"}, error);
  ASSERT_TRUE(arguments);
  EXPECT_EQ(arguments->doorDir, "node1");
  EXPECT_EQ(arguments->doorArgs, std::vector<std::string>{"-T"});
  EXPECT_TRUE(arguments->device.empty());
  EXPECT_FALSE(arguments->node);
}

TEST(TermCommandLine, NodeNamesTheDirectoryAndTheDoorsArguments) {
  std::string error;
  const std::optional<term::Arguments> arguments =
      term::ParseArguments({"--node", "/bbs/node1", "--", "-D", "door32.sys"}, error);
  ASSERT_TRUE(arguments) << error;
  EXPECT_TRUE(arguments->node);
  EXPECT_EQ(arguments->doorDir, "/bbs/node1");
  EXPECT_EQ(arguments->doorArgs, (std::vector<std::string>{"-D", "door32.sys"}));
}

}  // namespace
}  // namespace kestrine::testing
