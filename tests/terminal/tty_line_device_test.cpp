// The Linux line on a real pseudo-terminal pair: the test holds the master, as the BBS's side
// of the call, and the door opens the slave through a "com1" link in its current directory.
#include "door/terminal/tty_line_device.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "door/terminal/com_port.h"
#include "door/terminal/hangup_signals.h"

namespace kestrine::terminal {
namespace {

namespace fs = std::filesystem;

// Real time, and waits that poll the line as the door's host waiter does.
class PollingClock : public Clock, public Waiter {
 public:
  explicit PollingClock(const LineDevice& line) : line_(line) {}
  DateTime Now() override { return {}; }
  int64_t MonotonicMs() override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  void Sleep(int ms) override { poll(nullptr, 0, ms); }
  void Wait(unsigned what, int timeoutMs) override {
    ++waits;
    pollfd entry{line_.PollFd(), 0, 0};
    if (what & kWaitLineInput) entry.events |= POLLIN;
    if (what & kWaitLineOutput) entry.events |= POLLOUT;
    poll(&entry, entry.fd >= 0 && entry.events != 0 ? 1 : 0, timeoutMs);
  }
  int waits = 0;

 private:
  const LineDevice& line_;
};

// What BBS software hands a door that is not marked binary: the C library's cooked defaults.
termios CookedLikeABbs(termios settings) {
  settings.c_iflag |= ISTRIP | IXON | ICRNL | BRKINT;
  settings.c_oflag |= OPOST | ONLCR;
  settings.c_lflag |= ECHO | ICANON | ISIG | IEXTEN;
  settings.c_cflag = (settings.c_cflag & ~static_cast<tcflag_t>(CSIZE)) | CS7 | PARENB | HUPCL;
  cfsetispeed(&settings, B2400);
  cfsetospeed(&settings, B2400);
  return settings;
}

class TtyLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    slavePath = ptsname(master);
    bbsSide = open(slavePath.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(bbsSide, 0);
    termios found{};
    ASSERT_EQ(tcgetattr(bbsSide, &found), 0);
    cooked = CookedLikeABbs(found);
    ASSERT_EQ(tcsetattr(bbsSide, TCSANOW, &cooked), 0);
    ASSERT_EQ(tcgetattr(bbsSide, &cooked), 0);

    oldDirectory = fs::current_path();
    std::string pattern = (fs::temp_directory_path() / "kestrine-line-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    doorDirectory = pattern;
    fs::current_path(doorDirectory);
    fs::create_symlink(slavePath, "com1");
  }
  void TearDown() override {
    line.Close();
    ResetHangup();
    if (master >= 0) close(master);
    if (bbsSide >= 0) close(bbsSide);
    if (!oldDirectory.empty()) fs::current_path(oldDirectory);
    if (!doorDirectory.empty()) fs::remove_all(doorDirectory);
  }

  void OpenPort() {
    port.AllocateQueues(1000, 1000);
    port.SetCtsFlow(true);
    ASSERT_TRUE(port.OpenPort(1, 9600));
  }
  void CallerSends(const std::string& bytes) {
    ASSERT_EQ(write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // What reaches the caller within the time (a short time shows that nothing comes).
  std::string CallerReceives(std::size_t expected, int withinMs = 2000) {
    std::string got;
    int64_t deadline = clock.MonotonicMs() + withinMs;
    while (got.size() < expected && clock.MonotonicMs() < deadline) {
      pollfd entry{master, POLLIN, 0};
      if (poll(&entry, 1, static_cast<int>(deadline - clock.MonotonicMs())) <= 0) break;
      char buffer[512];
      ssize_t n = read(master, buffer, sizeof buffer);
      if (n <= 0) break;
      got.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
  }
  std::string DoorReceives(std::size_t expected, int withinMs = 2000) {
    std::string got;
    int64_t deadline = clock.MonotonicMs() + withinMs;
    while (got.size() < expected && clock.MonotonicMs() < deadline) {
      uint8_t byte;
      if (port.TakeByte(byte)) {
        got.push_back(static_cast<char>(byte));
      } else {
        clock.Wait(kWaitLineInput, static_cast<int>(deadline - clock.MonotonicMs()));
      }
    }
    return got;
  }

  int master = -1;
  int bbsSide = -1;
  std::string slavePath;
  termios cooked{};
  fs::path oldDirectory, doorDirectory;
  TtyLineDevice line;
  PollingClock clock{line};
  ComPort port{line, clock, clock};
};

std::string AllBytes() {
  std::string bytes;
  for (int value = 0; value < 256; ++value) bytes.push_back(static_cast<char>(value));
  return bytes;
}

TEST_F(TtyLineTest, MakesACookedLineRawAndPutsItBackOnClose) {
  OpenPort();
  EXPECT_FALSE(line.hasModemLines());
  termios raw{};
  ASSERT_EQ(tcgetattr(bbsSide, &raw), 0);
  EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
  EXPECT_EQ(raw.c_iflag & (ISTRIP | IXON | IXOFF | ICRNL | INLCR | IGNCR | BRKINT), 0u);
  EXPECT_EQ(raw.c_oflag & OPOST, 0u);
  EXPECT_EQ(raw.c_cflag & (CSIZE | PARENB | CSTOPB | HUPCL), static_cast<tcflag_t>(CS8));
  EXPECT_NE(raw.c_cflag & CREAD, 0u);
  EXPECT_EQ(cfgetospeed(&raw), static_cast<speed_t>(B9600));

  port.ClosePort();
  port.ClosePort();
  termios back{};
  ASSERT_EQ(tcgetattr(bbsSide, &back), 0);
  EXPECT_EQ(back.c_iflag, cooked.c_iflag);
  EXPECT_EQ(back.c_oflag, cooked.c_oflag);
  EXPECT_EQ(back.c_lflag, cooked.c_lflag);
  // All as found except HUPCL, which would drop DTR at the last close.
  EXPECT_EQ(back.c_cflag, cooked.c_cflag & ~static_cast<tcflag_t>(HUPCL));
  EXPECT_EQ(cfgetospeed(&back), cfgetospeed(&cooked));
  EXPECT_EQ(back.c_cc[VMIN], cooked.c_cc[VMIN]);
}

TEST_F(TtyLineTest, EveryByteValueCrossesBothWaysUnchangedButFlowControl) {
  OpenPort();
  std::string all = AllBytes();
  for (char c : all) port.SendByte(static_cast<uint8_t>(c));
  port.DrainOutput(5);
  EXPECT_EQ(CallerReceives(all.size()), all);

  std::string expected;
  for (char c : all) {
    if (c != '\x11' && c != '\x13') expected.push_back(c);
  }
  CallerSends(all);
  EXPECT_EQ(DoorReceives(expected.size()), expected);
  EXPECT_EQ(CallerReceives(1, 50), "");  // no echo
}

TEST_F(TtyLineTest, XoffFromTheCallerPausesOutputAndXonResumesIt) {
  OpenPort();
  CallerSends("\x13");
  port.SendByte('A');
  EXPECT_EQ(CallerReceives(1, 100), "");
  EXPECT_TRUE(port.txStopped());

  CallerSends("\x11");
  port.DrainOutput(5);
  EXPECT_EQ(CallerReceives(1), "A");
  EXPECT_FALSE(port.InputWaiting());
}

TEST_F(TtyLineTest, AHangUpOfTheFarSideIsALostCarrierAndOutputStopsWaiting) {
  OpenPort();
  EXPECT_TRUE(port.CarrierPresent());  // a pseudo-terminal has no modem lines
  CallerSends("\x13");                  // and the line is held, so output would wait
  port.SendByte('A');
  close(master);
  master = -1;

  // One wait of at most a second, as the watchdog's, is enough to see it.
  if (port.CarrierPresent()) clock.Wait(kWaitLineInput, 1000);
  EXPECT_FALSE(port.CarrierPresent());

  int waits = clock.waits;
  for (char c : std::string(2000, 'x')) port.SendByte(static_cast<uint8_t>(c));
  port.DrainOutput(20);
  EXPECT_EQ(clock.waits, waits);
}

// A read that finds bytes or nothing says the line is still there, so the port does not ask
// again; a line that has gone reads as gone, so the port's next operation sees it whatever
// the last read found, and no byte the caller sent is lost on the way.
struct LastReadCase {
  const char* name;
  std::string lastBytes;
};

class HangUpAfterAReadTest : public TtyLineTest, public ::testing::WithParamInterface<LastReadCase> {};

TEST_P(HangUpAfterAReadTest, TheNextOperationSeesIt) {
  OpenPort();
  std::string got;
  if (!GetParam().lastBytes.empty()) {
    CallerSends(GetParam().lastBytes);
    got = DoorReceives(GetParam().lastBytes.size());
  }
  EXPECT_FALSE(port.InputWaiting());
  EXPECT_FALSE(port.hungUp());
  close(master);
  master = -1;
  EXPECT_FALSE(port.InputWaiting());
  EXPECT_TRUE(port.hungUp());
  EXPECT_FALSE(port.CarrierPresent());
  EXPECT_EQ(got, GetParam().lastBytes);
}

INSTANTIATE_TEST_SUITE_P(LastRead, HangUpAfterAReadTest,
                         ::testing::Values(LastReadCase{"TheLineWasEmpty", ""}, LastReadCase{"BytesWereRead", "bye"}),
                         [](const ::testing::TestParamInfo<LastReadCase>& param) { return std::string(param.param.name); });

TEST_F(TtyLineTest, AHangUpSignalIsALostCarrier) {
  OpenPort();
  RaiseHangup();
  EXPECT_TRUE(line.HungUp());
  EXPECT_FALSE(port.CarrierPresent());
}

TEST_F(TtyLineTest, ComLinksInTheDoorsDirectoryChooseTheDevice) {
  fs::create_symlink(doorDirectory / "nowhere", "com3");
  { std::ofstream("com4") << "not a terminal"; }
  EXPECT_EQ(DevicePathFor(1), "com1");
  EXPECT_EQ(DevicePathFor(2), "/dev/ttyS1");
  EXPECT_EQ(DevicePathFor(3), "com3");  // a broken link is not passed over for ttyS2
  EXPECT_FALSE(line.Open(3, 9600));
  EXPECT_FALSE(line.Open(4, 9600));
  EXPECT_FALSE(line.isOpen());
  EXPECT_TRUE(line.Open(1, 9600));
  EXPECT_TRUE(line.isOpen());
}

TEST_F(TtyLineTest, KnowsWhenItIsTheSameTerminalAsAnotherDescriptor) {
  OpenPort();
  EXPECT_TRUE(line.IsSameTerminal(bbsSide));
  EXPECT_FALSE(line.IsSameTerminal(master));
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  EXPECT_FALSE(line.IsSameTerminal(fds[0]));
  close(fds[0]);
  close(fds[1]);
}

// The BBS's usual way: the door runs with the pseudo-terminal as its controlling terminal and
// the sysop has linked com1 to /dev/tty.
TEST_F(TtyLineTest, AComLinkToDevTtyOpensTheControllingTerminal) {
  fs::remove("com1");
  fs::create_symlink("/dev/tty", "com1");
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int code = 1;
    if (setsid() != -1) {
      int terminal = open(slavePath.c_str(), O_RDWR);  // the session's controlling terminal
      TtyLineDevice door;
      if (terminal >= 0 && ioctl(terminal, TIOCSCTTY, 0) == 0 && door.Open(1, 9600) &&
          door.IsSameTerminal(terminal) && !door.hasModemLines()) {
        const uint8_t hello[] = {'h', 'i'};
        code = door.Write(hello, 2) == 2 ? 0 : 2;
      }
    }
    _exit(code);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(CallerReceives(2), "hi");
}

TEST(TermiosSpeed, IsTheFastestStandardRateNotAboveTheLineSpeed) {
  for (auto [lineSpeed, code] : {std::pair<unsigned, speed_t>{110, B110}, {300, B300},
                                 {9600, B9600}, {19200, B19200}, {28800, B19200},
                                 {38400, B38400}, {57600, B57600}, {50, B110}}) {
    SCOPED_TRACE(lineSpeed);
    EXPECT_EQ(TermiosSpeedFor(lineSpeed), code);
  }
}

}  // namespace
}  // namespace kestrine::terminal
