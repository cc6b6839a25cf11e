#include "door/terminal/tty_line_device.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <cerrno>
#include <cstring>
#include <utility>

#include "common/path_text.h"
#include "door/terminal/hangup_signals.h"

namespace kestrine::terminal {
namespace {

bool GoneError(int error) {
  return error == EIO || error == EPIPE || error == ENXIO || error == ENODEV;
}

// cfmakeraw's effect spelled out, since cfmakeraw is not POSIX, plus what a door line needs.
termios RawSettings(termios settings, bool hasModemLines, speed_t speed) {
  settings.c_iflag &= ~static_cast<tcflag_t>(BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                             IXON | IXOFF | IXANY | INPCK);
  settings.c_iflag |= IGNBRK;  // a line break is not a key
  settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  settings.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  settings.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | HUPCL);
  settings.c_cflag |= CS8 | CREAD;
  // With modem lines the kernel hangs the line up when the carrier drops, so writes fail at
  // once instead of going to the modem in command mode; without them there is no carrier.
  if (hasModemLines) {
    settings.c_cflag &= ~static_cast<tcflag_t>(CLOCAL);
  } else {
    settings.c_cflag |= CLOCAL;
  }
  // VMIN 1 keeps a read of an empty line at EAGAIN (the descriptor is non-blocking), so that
  // a read of 0 bytes can only mean end of file. VMIN 0 would make the two look alike.
  settings.c_cc[VMIN] = 1;
  settings.c_cc[VTIME] = 0;
  cfsetispeed(&settings, speed);
  cfsetospeed(&settings, speed);
  return settings;
}

}  // namespace

std::string DevicePathFor(int comNumber) {
  std::string link = "com" + std::to_string(comNumber);
  struct stat info {};
  // A link that leads nowhere still names the sysop's choice: opening it then fails loudly
  // rather than quietly taking another port.
  if (lstat(link.c_str(), &info) == 0) return link;
  return "/dev/ttyS" + std::to_string(comNumber - 1);
}

speed_t TermiosSpeedFor(unsigned lineSpeed) {
  static constexpr std::array<std::pair<unsigned, speed_t>, 11> kSpeeds = {{
      {57600, B57600}, {38400, B38400}, {19200, B19200}, {9600, B9600}, {4800, B4800},
      {2400, B2400}, {1200, B1200}, {600, B600}, {300, B300}, {150, B150}, {110, B110},
  }};
  for (const auto& [rate, code] : kSpeeds) {
    if (lineSpeed >= rate) return code;
  }
  return B110;  // never B0, which hangs the line up
}

TtyLineDevice::~TtyLineDevice() { Close(); }

namespace {

// The device as the sysop set it up: a link with where it leads ("com1 -> /dev/ttyUSB0").
std::string DeviceName(const std::string& path) {
  char target[PATH_MAX];
  const ssize_t length = readlink(path.c_str(), target, sizeof target - 1);
  if (length <= 0) return PathText(path);
  return PathText(path) + " -> " + PathText(std::string(target, static_cast<std::size_t>(length)));
}

}  // namespace

bool TtyLineDevice::Open(int comNumber, unsigned speed) {
  Close();
  const std::string path = DevicePathFor(comNumber);
  openError_.clear();
  UniqueFd line(open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  if (!line) {
    openError_ = DeviceName(path) + ": " + std::strerror(errno);
    return false;
  }
  const int fd = line.get();
  termios found{};
  if (!isatty(fd) || tcgetattr(fd, &found) != 0) {
    openError_ = DeviceName(path) + ": not a terminal";
    return false;
  }
  int lines = 0;
  bool modemLines = ioctl(fd, TIOCMGET, &lines) == 0;
  termios raw = RawSettings(found, modemLines, TermiosSpeedFor(speed));
  if (tcsetattr(fd, TCSANOW, &raw) != 0) {
    openError_ = DeviceName(path) + ": " + std::strerror(errno);
    return false;
  }
  if (modemLines) {
    int up = TIOCM_DTR | TIOCM_RTS;
    ioctl(fd, TIOCMBIS, &up);
  }
  fd_ = std::move(line);
  saved_ = found;
  hasModemLines_ = modemLines;
  hungUp_ = false;
  answeredAtLastRead_ = false;
  return true;
}

// The settings found are put back, except that HUPCL stays off: the last close of a line with
// it drops DTR, and the BBS must find its caller still there.
void TtyLineDevice::Close() {
  if (!fd_) return;
  termios restored = saved_;
  restored.c_cflag &= ~static_cast<tcflag_t>(HUPCL);
  tcsetattr(fd_.get(), TCSANOW, &restored);
  fd_.reset();
  hasModemLines_ = false;
}

bool LineIsTerminalOf(int comNumber, int fd) {
  // Looked at without opening the device: closing a modem's port could drop DTR and the call.
  struct stat lineStat {}, fdStat {};
  if (isatty(fd) != 1 || stat(DevicePathFor(comNumber).c_str(), &lineStat) != 0 || fstat(fd, &fdStat) != 0) {
    return false;
  }
  if (!S_ISCHR(lineStat.st_mode)) return false;
  if (lineStat.st_rdev == fdStat.st_rdev) return true;
  // /dev/tty stands for the controlling terminal of whoever opens it.
  struct stat devTty {};
  return stat("/dev/tty", &devTty) == 0 && lineStat.st_rdev == devTty.st_rdev && tcgetsid(fd) == getsid(0);
}

bool TtyLineDevice::IsSameTerminal(int fd) const {
  struct stat line {}, other {};
  if (!fd_ || fstat(fd_.get(), &line) != 0 || fstat(fd, &other) != 0) return false;
  if (S_ISCHR(line.st_mode) && S_ISCHR(other.st_mode) && line.st_rdev == other.st_rdev) {
    return true;
  }
  // Opened through /dev/tty the device number is that of /dev/tty itself; a terminal is the
  // controlling terminal of one session only, so the same session means the same terminal.
  pid_t session = tcgetsid(fd_.get());
  return session != -1 && session == tcgetsid(fd);
}

std::size_t TtyLineDevice::Read(uint8_t* buffer, std::size_t capacity) {
  if (!fd_ || capacity == 0) return 0;  // what came before a hang-up is still read
  ssize_t got = read(fd_.get(), buffer, capacity);
  // A line that has gone reads as its end or an error, never as bytes or as empty: once
  // what it still held has been read, the next read says so.
  answeredAtLastRead_ = got > 0 || errno == EAGAIN || errno == EWOULDBLOCK;
  if (got > 0) return static_cast<std::size_t>(got);
  if (got == 0 || GoneError(errno)) hungUp_ = true;
  return 0;
}

std::size_t TtyLineDevice::Write(const uint8_t* bytes, std::size_t count) {
  if (!fd_ || hungUp_) return count;  // nobody to deliver to: gone at once
  ssize_t put = write(fd_.get(), bytes, count);
  if (put >= 0) return static_cast<std::size_t>(put);
  if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return 0;
  if (GoneError(errno)) hungUp_ = true;
  return count;  // any other failure would repeat for ever: the bytes are dropped
}

std::size_t TtyLineDevice::OutputPending() {
  if (!fd_ || hungUp_) return 0;
  int pending = 0;
  if (ioctl(fd_.get(), TIOCOUTQ, &pending) != 0 || pending < 0) return 0;
  return static_cast<std::size_t>(pending);
}

bool TtyLineDevice::CarrierDetect() {
  if (!fd_ || HungUp()) return false;
  if (!hasModemLines_) return true;
  int lines = 0;
  if (ioctl(fd_.get(), TIOCMGET, &lines) != 0) return false;
  return (lines & TIOCM_CD) != 0;
}

bool TtyLineDevice::ClearToSend() {
  if (!fd_ || !hasModemLines_) return true;
  int lines = 0;
  if (ioctl(fd_.get(), TIOCMGET, &lines) != 0) return true;
  return (lines & TIOCM_CTS) != 0;
}

bool TtyLineDevice::HungUp() {
  if (HangupSignalled()) return true;
  if (!fd_ || hungUp_) return hungUp_;
  // A read has just answered: the line was there then, and the next read sees it go.
  if (std::exchange(answeredAtLastRead_, false)) return false;
  pollfd entry{fd_.get(), POLLIN, 0};
  if (poll(&entry, 1, 0) > 0 && (entry.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
    hungUp_ = true;
  }
  return hungUp_;
}

}  // namespace kestrine::terminal
