#include "door/terminal/host_terminal.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "door/terminal/hangup_signals.h"

namespace kestrine::terminal {
namespace {

// A pseudo-terminal standing in for the sysop's terminal: the door holds the slave side,
// the test types and reads on the master side.
class PtyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0) << std::strerror(errno);
    // Taken before a HostTerminal touches the slave, as the settings that each restore is compared
    // with.
    ASSERT_EQ(tcgetattr(slave, &original), 0);
  }
  void TearDown() override {
    // The descriptors start at -1, so this also works when openpty failed and nothing was opened.
    if (master >= 0) close(master);
    if (slave >= 0) close(slave);
  }
  // The alternate screen is off unless asked for, which keeps its switching sequences out of the
  // output. Restoring on a fatal signal is off as well; the test that needs it turns it on in a
  // child process.
  HostTerminal::Options Options(bool alternate = false) const {
    HostTerminal::Options options;
    options.inputFd = slave;
    options.outputFd = slave;
    options.alternateScreen = alternate;
    options.restoreOnFatalSignal = false;
    return options;
  }
  void Type(std::string_view bytes) const {
    ASSERT_EQ(write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // What the door wrote to its terminal: up to size bytes, or what came before a quiet spell.
  std::string Screen(std::size_t size = std::string::npos, int quietMs = 100) const {
    std::string out;
    char buffer[4096];
    while (out.size() < size) {
      pollfd pfd{master, POLLIN, 0};
      // The quiet time starts afresh with each chunk, so it limits the gap between writes and not
      // the whole read. The last chunk is added whole and may carry the text past size.
      if (poll(&pfd, 1, quietMs) <= 0) break;
      const ssize_t n = read(master, buffer, sizeof buffer);
      if (n <= 0) break;
      out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
  }
  // Compares the four flag words and the control characters; the line speeds are left out.
  static bool SameSettings(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
  }

  int master = -1, slave = -1;
  termios original{};
};

TEST_F(PtyTest, RawWhileRunningAndRestoredAfter) {
  {
    // The inner block ends the terminal's life before the last check, so the destructor, running
    // after two calls of Restore, is shown to leave the settings alone too.
    HostTerminal terminal(Options());
    EXPECT_TRUE(terminal.inputIsTerminal());
    EXPECT_TRUE(terminal.outputIsTerminal());
    termios now{};
    ASSERT_EQ(tcgetattr(slave, &now), 0);
    // Without these flags keys arrive one by one, unechoed, and Ctrl-C is a byte instead of a
    // signal.
    EXPECT_EQ(now.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
    // ICRNL would turn Enter's 13 into 10, IXON would swallow Ctrl-S and Ctrl-Q, and ISTRIP would
    // cut off the eighth bit.
    EXPECT_EQ(now.c_iflag & (ICRNL | IXON | ISTRIP), 0u);
    EXPECT_EQ(now.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    terminal.Restore();
    ASSERT_EQ(tcgetattr(slave, &now), 0);
    EXPECT_TRUE(SameSettings(now, original));
    terminal.Restore();  // a second time changes nothing
  }
  termios after{};
  ASSERT_EQ(tcgetattr(slave, &after), 0);
  EXPECT_TRUE(SameSettings(after, original));
}

TEST_F(PtyTest, TheDestructorRestoresAndLeavesTheAlternateScreen) {
  {
    HostTerminal terminal(Options(true));
    // This also drains the output, so the search after the block sees only what the destructor
    // wrote.
    EXPECT_NE(Screen().find("\x1b[?1049h"), std::string::npos);
  }
  termios after{};
  ASSERT_EQ(tcgetattr(slave, &after), 0);
  EXPECT_TRUE(SameSettings(after, original));
  EXPECT_NE(Screen().find("\x1b[?1049l"), std::string::npos);
}

TEST_F(PtyTest, AFatalSignalRestoresTheTerminalBeforeTheProcessDies) {
  // The settings belong to the terminal and not to a process, so the parent can check on its own
  // descriptor what the dying child put back.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A signal nobody else in this test program handles, and one that leaves no core file.
    signal(SIGINT, SIG_DFL);
    HostTerminal::Options options = Options();
    options.restoreOnFatalSignal = true;
    HostTerminal terminal(options);
    raise(SIGINT);
    _exit(3);  // not reached: the signal ends the child
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // The child must die of the signal itself. Restoring and then exiting normally would hide the
  // cause from whoever waits for it.
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGINT);
  termios after{};
  ASSERT_EQ(tcgetattr(slave, &after), 0);
  EXPECT_TRUE(SameSettings(after, original));
}

// The door's keyboard and waits on the pseudo-terminal, in raw mode.
class PtyKeyboardTest : public PtyTest {
 protected:
  void SetUp() override {
    PtyTest::SetUp();
    // Raw mode comes before the keyboard: in the terminal's usual mode the keys would be held back
    // until Enter.
    terminal = std::make_unique<HostTerminal>(Options());
    keyboard = std::make_unique<HostKeyboard>(slave, true, clock);
    waiter = std::make_unique<PollWaiter>(clock, keyboard.get());
  }
  void TearDown() override {
    // Taken down in reverse: the waiter points to the keyboard, and the terminal needs the slave
    // still open to put its settings back. The base class closes it last.
    waiter.reset();
    keyboard.reset();
    terminal.reset();
    PtyTest::TearDown();
  }
  SystemClock clock;
  std::unique_ptr<HostTerminal> terminal;
  std::unique_ptr<HostKeyboard> keyboard;
  std::unique_ptr<PollWaiter> waiter;
};

TEST_F(PtyKeyboardTest, KeysAreDecodedFromTheTerminal) {
  // Escape O P is F1 as a terminal sends it, and it comes out as 0 and 59. The other bytes pass
  // unchanged: 97, 13 and 24. The number of waits is limited so that a lost key fails the test
  // instead of hanging it.
  Type("a\x1bOP\r\x18");
  std::string keys;
  for (int i = 0; i < 10 && keys.size() < 6; ++i) {
    waiter->Wait(kWaitKeyboard, 2000);
    while (keyboard->KeyWaiting()) keys += std::to_string(keyboard->ReadKey()) + " ";
  }
  EXPECT_EQ(keys, "97 0 59 13 24 ");
}

TEST_F(PtyKeyboardTest, ALoneEscapeArrivesWithoutWaitingOutTheTimeout) {
  Type("\x1b");
  const int64_t start = clock.MonotonicMs();
  int waits = 0;
  // An Escape may be the start of a longer sequence, so it counts as a key only after a short time
  // without more bytes. The loop allows for waits that end before that is settled.
  while (!keyboard->KeyWaiting() && waits < 10) {
    waiter->Wait(kWaitKeyboard, 20000);
    ++waits;
  }
  ASSERT_TRUE(keyboard->KeyWaiting());
  EXPECT_EQ(keyboard->ReadKey(), 27);
  // Far below the wait's own timeout: the wait ended at the Escape's deadline.
  EXPECT_LT(clock.MonotonicMs() - start, 10000);
}

TEST_F(PtyKeyboardTest, FlushDropsTypedAheadKeys) {
  Type("abc");
  pollfd pfd{slave, POLLIN, 0};
  // Waits until the bytes have reached the slave; a flush before that would miss them.
  ASSERT_EQ(poll(&pfd, 1, 2000), 1);
  keyboard->Flush();
  EXPECT_FALSE(keyboard->KeyWaiting());
}

TEST_F(PtyTest, DisplayWritesReachTheTerminal) {
  HostTerminal terminal(Options());
  FdDisplay display(slave);
  // More than the terminal holds at once: the writes come out short and must be resumed.
  const std::string big(200000, 'x');
  std::string seen;
  // Without a reader running alongside, the terminal would fill up and the big write would never
  // finish. The 6 is the length of the cursor sequence sent first.
  std::thread reader([&] { seen = Screen(big.size() + 6, 5000); });
  display.Write("\x1b[1;1H");
  display.Write(big);
  // The thread writes to seen, so it may be read only after the join.
  reader.join();
  EXPECT_EQ(seen, "\x1b[1;1H" + big);
}

TEST(HostKeyboard, NoKeysWhenTheInputIsNoTerminal) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  ASSERT_EQ(write(fds[1], "abc", 3), 3);
  SystemClock clock;
  // Three bytes are waiting, but with false for a terminal the keyboard does not take them. A
  // descriptor of -1 is one that poll passes over.
  HostKeyboard keyboard(fds[0], false, clock);
  EXPECT_FALSE(keyboard.KeyWaiting());
  EXPECT_EQ(keyboard.PollFd(), -1);
  close(fds[0]);
  close(fds[1]);
}

TEST(HostKeyboard, EndOfInputMeansNoMoreKeys) {
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  SystemClock clock;
  HostKeyboard keyboard(slave, true, clock);
  close(master);  // the terminal window closed: reads give EIO
  EXPECT_FALSE(keyboard.KeyWaiting());
  EXPECT_TRUE(keyboard.ended());
  // A closed terminal is ready at every poll, so leaving it in the set would turn each wait into a
  // busy loop.
  EXPECT_EQ(keyboard.PollFd(), -1);
  close(slave);
}

TEST(HostTerminal, PipesAreLeftAlone) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  HostTerminal::Options options;
  options.inputFd = fds[0];
  options.outputFd = fds[1];
  HostTerminal terminal(options);
  EXPECT_FALSE(terminal.inputIsTerminal());
  EXPECT_FALSE(terminal.outputIsTerminal());
  terminal.Restore();
  pollfd pfd{fds[0], POLLIN, 0};
  EXPECT_EQ(poll(&pfd, 1, 0), 0) << "nothing was written to a non-terminal";
  close(fds[0]);
  close(fds[1]);
}

TEST(PollWaiter, WakesForTheLine) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  SystemClock clock;
  PollWaiter waiter(clock, nullptr);
  int lineFd = fds[0];
  // The waiter is given a function and not a number. The variable is captured by reference, so the
  // change to the pipe's write end below takes effect at the next wait.
  waiter.SetLineFd([&lineFd] { return lineFd; });
  ASSERT_EQ(write(fds[1], "x", 1), 1);
  const int64_t start = clock.MonotonicMs();
  waiter.Wait(kWaitLineInput, 20000);
  EXPECT_LT(clock.MonotonicMs() - start, 10000);
  // Room to send: at once.
  lineFd = fds[1];
  waiter.Wait(kWaitLineOutput, 20000);
  EXPECT_LT(clock.MonotonicMs() - start, 10000);
  close(fds[0]);
  close(fds[1]);
}

// At the console there is no line to wake a key wait: a hang-up signal that came before the
// wait began must wake it all the same, or the call would end only at the watch's next turn.
TEST(PollWaiter, AHangUpSignalWakesAWaitThatAsksForIt) {
  InstallHangupSignals();
  RaiseHangup();
  SystemClock clock;
  PollWaiter waiter(clock, nullptr);
  const int64_t start = clock.MonotonicMs();
  waiter.Wait(kWaitKeyboard | kWaitHangup, 20000);
  EXPECT_LT(clock.MonotonicMs() - start, 10000);
  ResetHangup();
}

TEST(PollWaiter, WithNothingToWatchItSleepsTheTimeout) {
  SystemClock clock;
  PollWaiter waiter(clock, nullptr);
  const int64_t start = clock.MonotonicMs();
  waiter.Wait(kWaitKeyboard | kWaitLineInput, 30);
  // One millisecond less than asked for, as readings in whole milliseconds can round the span
  // down.
  EXPECT_GE(clock.MonotonicMs() - start, 29);
}

// The sysop resizes the window: SIGWINCH wakes any wait, which redraws once; the next wait
// sleeps its time again, so the signal's mark cannot keep waking the door.
TEST_F(PtyTest, AResizeWakesTheWaitWhichRedrawsAtTheNewSize) {
  const auto setSize = [this](unsigned short columns, unsigned short rows) {
    winsize size{};
    size.ws_col = columns;
    size.ws_row = rows;
    // Both sides share one size, so setting it on the master changes what the slave reports.
    ASSERT_EQ(ioctl(master, TIOCSWINSZ, &size), 0);
  };
  setSize(80, 24);
  FdDisplay display(slave, true);
  EXPECT_EQ(display.Size(), (DisplaySize{80, 24}));
  EXPECT_FALSE(display.TakeResized());
  int redraws = 0;
  DisplaySize drawnAt;
  // The size is noted only if the resize mark is still there, so drawnAt shows that the redraw
  // runs before anything else has taken the mark.
  display.SetRedraw([&] {
    ++redraws;
    if (display.TakeResized()) drawnAt = display.Size();
  });
  SystemClock clock;
  PollWaiter waiter(clock, nullptr, &display);

  setSize(100, 30);
  raise(SIGWINCH);  // the pseudo-terminal is not this process's own, so the kernel sends nothing
  const int64_t start = clock.MonotonicMs();
  // The signal came before this wait began, so it has to be remembered: a wait that noticed only
  // signals arriving during its sleep would last 20 seconds.
  waiter.Wait(kWaitKeyboard, 20000);
  EXPECT_LT(clock.MonotonicMs() - start, 10000);
  EXPECT_EQ(redraws, 1);
  EXPECT_EQ(drawnAt, (DisplaySize{100, 30}));

  const int64_t quiet = clock.MonotonicMs();
  waiter.Wait(kWaitKeyboard | kWaitLineInput, 30);
  EXPECT_GE(clock.MonotonicMs() - quiet, 29);
  EXPECT_EQ(redraws, 1);
}

// Without a terminal to ask, the screen's own size stands.
TEST(FdDisplay, ANonTerminalIsTakenAsEightyByTwentyFive) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  FdDisplay display(fds[1], true);
  EXPECT_EQ(display.Size(), (DisplaySize{80, 25}));
  close(fds[0]);
  close(fds[1]);
}

TEST(SystemClock, ReadsTheLocalTime) {
  SystemClock clock;
  const DateTime now = clock.Now();
  EXPECT_GE(now.year, 2024);
  EXPECT_TRUE(now.month >= 1 && now.month <= 12);
  EXPECT_TRUE(now.day >= 1 && now.day <= 31);
  EXPECT_TRUE(now.hour >= 0 && now.hour <= 23);
  EXPECT_TRUE(now.second >= 0 && now.second <= 59);
  EXPECT_TRUE(now.Hundredths() >= 0 && now.Hundredths() <= 99);
  // Measured on the monotonic clock, which a change of the system's time does not move.
  const int64_t before = clock.MonotonicMs();
  clock.Sleep(20);
  EXPECT_GE(clock.MonotonicMs() - before, 19);
}

}  // namespace
}  // namespace kestrine::terminal
