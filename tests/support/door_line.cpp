/*
 * Runs the door as a child process on a pseudo-terminal and plays the caller at the other end,
 * with a directory of data files copied from the sample. DoorLine's constructor sets up the line
 * and forks; after that Send writes keys and ReadMore collects output in received_, which the text
 * search, the screens and the cursor answers all read, each from its own position. A pipe whose
 * write end the child holds tells when the door has ended, and Reap then collects its exit code
 * once. The free functions at the end carry a caller from sign-on to the farewell.
 */
#include "tests/support/door_line.h"

#include <cerrno>
#include <csignal>
#include <fstream>
#include <iterator>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <thread>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include "common/fd_io.h"
#include "tests/support/child_status.h"
#include "tests/support/exec_arguments.h"

namespace kestrine::testing {
namespace {

constexpr const char* kSampleDir = KESTRINE_SOURCE_DIR "/sample";
constexpr const char* kDropFileName = "DORINFO1.DEF";

// Lines 7, 8 and 12 of the drop file: the caller's first and last name, the BBS's minutes.
constexpr std::size_t kFirstNameLine = 6;
constexpr std::size_t kLastNameLine = 7;
constexpr std::size_t kMinutesLine = 11;

std::vector<std::string> SplitCrLf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    // A last line without CR LF is still taken, and a CR LF at the very end adds no empty line:
    // "a\r\nb" and "a\r\nb\r\n" both give two lines.
    std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int MsUntil(std::chrono::steady_clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  // Never below zero, because poll takes a negative timeout as waiting without end. With 0 a
  // passed deadline still gets one look at what is ready.
  return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

// Points link at target in one step, so a door that opens the link finds the old line or the
// new one, never none.
void LinkInOneStep(const std::filesystem::path& link, const std::string& target) {
  std::filesystem::path fresh = link;
  fresh += ".new";
  // create_symlink fails when the name exists, so a leftover from an earlier run has to go first.
  // The rename then replaces the old link in a single step.
  std::filesystem::remove(fresh);
  std::filesystem::create_symlink(target, fresh);
  std::filesystem::rename(fresh, link);
}

// A file of the test's own for the door's standard error, gone from the directory at once.
int AnonymousFile() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kestrine-stderr-XXXXXX").string();
  // mkostemp writes the chosen name into the string itself, and the unlink below needs that name.
  // The open descriptor keeps the file alive once the name is gone.
  int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("cannot create a file for the door's standard error");
  ::unlink(pattern.c_str());
  return fd;
}

// Everything in the file, read once its writer has ended.
std::string ReadWhole(int fd) {
  std::string text;
  char buffer[4096];
  for (off_t at = 0;;) {
    // pread uses a position of its own. The child's standard error shares this descriptor's file
    // offset, which a plain read would start from and move.
    const ssize_t got = ::pread(fd, buffer, sizeof buffer, at);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return got == 0 ? text : std::string();
    text.append(buffer, static_cast<std::size_t>(got));
    at += got;
  }
}

}  // namespace

BbsDirectory::BbsDirectory(SampleSettings settings) {
  for (const auto& entry : std::filesystem::directory_iterator(kSampleDir)) {
    if (!entry.is_regular_file()) continue;
    if (settings == SampleSettings::LeftOut && entry.path().filename() == "KESTRINE.INI") continue;
    std::filesystem::copy_file(entry.path(), path() / entry.path().filename());
  }
}

void BbsDirectory::SetCaller(std::string_view firstName, std::string_view lastName, int bbsMinutes) const {
  // Starts from the sample and not from this directory's copy, so a second call replaces the whole
  // drop file and keeps nothing of the first.
  std::vector<std::string> lines = SplitCrLf(ReadFile(std::filesystem::path(kSampleDir) / kDropFileName));
  if (lines.size() <= kMinutesLine) throw std::runtime_error("the sample drop file is too short");
  lines[kFirstNameLine] = firstName;
  lines[kLastNameLine] = lastName;
  lines[kMinutesLine] = std::to_string(bbsMinutes);
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  Write(kDropFileName, text);
}

bool BbsDirectory::Exists(std::string_view name) const {
  std::error_code ignored;
  // With an error code given, a path that cannot be examined counts as absent instead of throwing.
  return std::filesystem::exists(path() / std::string(name), ignored);
}

std::string BbsDirectory::BbsName() const {
  const std::string config = Read("KESTRINE.DAT");
  return config.substr(0, config.find("\r\n"));
}

const std::vector<std::string> BbsDirectory::kNamesAfterACall = {
    "DORINFO1.DEF", "KESTCHAL.POK", "KESTRINE.DAT", "KESTUSER.DAT", "OPEN.POK",
    "com1",         "kestcall.lck", "kestrine.log", "kestuser.lck", "setup.pok"};

std::string DateText(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  // tm_mon counts from 0, and neither number is padded: 5 March gives "35", 12 October gives
  // "1012".
  return std::to_string(local.tm_mon + 1) + std::to_string(local.tm_mday);
}

std::string TodayText() { return DateText(std::time(nullptr)); }

// A line as a login session would have it: input is echoed and held back until a line is complete,
// CR becomes NL, and the eighth bit is stripped. A door that wants single keys and full bytes has
// to change these settings itself. The control characters stay as they were in base.
termios CookedBbsSettings(termios base) {
  base.c_iflag = BRKINT | ICRNL | IXON | IXANY | IMAXBEL | ISTRIP;
  base.c_oflag = OPOST | ONLCR;
  base.c_lflag = ECHO | ECHOE | ECHOK | ECHOCTL | ECHOKE | ICANON | ISIG | IEXTEN;
  base.c_cflag = CREAD | CS7 | PARENB | HUPCL;
  cfsetispeed(&base, B9600);
  cfsetospeed(&base, B9600);
  return base;
}

// The destructor does not run for an object whose constructor threw, so whatever Start had opened
// is closed here before the exception goes on.
DoorLine::DoorLine(const std::filesystem::path& dir, const Options& options) {
  try {
    Start(dir, options);
  } catch (...) {
    CloseDescriptors();
    throw;
  }
  if (options.awaitFirstOutput) {
    const auto deadline = std::chrono::steady_clock::now() + kTimeout;
    // Stops at the first bytes, at the door's end or at the deadline. None of these is reported
    // here; a later ReadUntil shows a door that stayed silent.
    while (received_.empty() && ReadMore(deadline) == Got::Bytes) {
    }
  }
}

void DoorLine::Start(const std::filesystem::path& dir, const Options& options) {
  dir_ = dir;
  terminal_ = options.terminal;
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0 || ::ptsname(master_) == nullptr) {
    throw std::runtime_error("cannot open a pseudo-terminal");
  }
  slavePath_ = ::ptsname(master_);
  // Non-blocking, so that what is left after the door ends can be taken without waiting.
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  struct winsize size {};
  size.ws_row = 25;
  size.ws_col = 80;
  ::ioctl(master_, TIOCSWINSZ, &size);

  // The test keeps its own slave open for the object's lifetime. The master therefore does not
  // report a hang-up when the door closes its side, and LineSettings can still ask for the
  // settings after the door has ended.
  slave_ = ::open(slavePath_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  termios found{};
  if (slave_ < 0 || ::tcgetattr(slave_, &found) != 0) throw std::runtime_error("cannot open the line's slave");
  termios cooked = CookedBbsSettings(found);
  if (::tcsetattr(slave_, TCSANOW, &cooked) != 0) throw std::runtime_error("cannot set the line cooked");
  ::tcgetattr(slave_, &settingsBefore_);  // as the kernel keeps them
  if (!options.lineOnStdio) LinkInOneStep(dir / options.comLink, slavePath_);

  // A door on the line has the line for its standard error too, as it would under the BBS.
  errorsOnLine_ = options.lineOnStdio;
  // Standard error goes to one of three places: the line itself, a file the test names, or an
  // anonymous file. Only the last is read back by standardError().
  errorsKept_ = !errorsOnLine_ && options.standardErrorPath.empty();
  if (errorsKept_) {
    errors_ = AnonymousFile();
  } else if (!errorsOnLine_) {
    errors_ = ::open(options.standardErrorPath.c_str(), O_WRONLY | O_CLOEXEC);
    if (errors_ < 0) throw std::runtime_error("cannot open " + options.standardErrorPath + " for standard error");
  }
  int exitPipe[2];
  // The child gets the write end and writes nothing to it. When the door ends the kernel closes
  // that end, and poll reports it on the read end, so one poll call can watch for output and for
  // the end together.
  if (::pipe2(exitPipe, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
  exitPipe_ = exitPipe[0];

  // Everything the child needs is made before the fork.
  ExecArguments arguments(options.program, options.args);
  std::string workDir = dir.string();
  const std::string stdioPath = options.lineOnStdio ? slavePath_ : "/dev/null";
  const bool controllingTerminal = options.lineOnStdio;
  program_ = options.program;

  // The child runs on a copy of the test process up to execv. Its failures leave through _exit, so
  // the test's exit handlers and buffered output are not run a second time; 126 means the setup
  // failed, 127 that the program could not be started.
  child_ = ::fork();
  if (child_ < 0) {
    ::close(exitPipe[1]);
    throw std::runtime_error("cannot fork");
  }
  if (child_ == 0) {
    // A session of its own: no terminal of the test's reaches the door, nor its signals.
    ::setsid();
    int stdio = ::open(stdioPath.c_str(), O_RDWR);
    if (stdio < 0) ::_exit(126);
    // A process can take a controlling terminal only as a session leader without one, so this has
    // to follow setsid.
    if (controllingTerminal && ::ioctl(stdio, TIOCSCTTY, 0) != 0) ::_exit(126);
    ::dup2(stdio, STDIN_FILENO);
    ::dup2(stdio, STDOUT_FILENO);
    ::dup2(errorsOnLine_ ? stdio : errors_, STDERR_FILENO);
    if (stdio > STDERR_FILENO) ::close(stdio);
    // Only the door's end closes the pipe's write end.
    ::fcntl(exitPipe[1], F_SETFD, 0);
    // Ignored signals and the blocked mask survive execv. Without this reset the door would
    // inherit whatever the test runner had set and might not end on a signal.
    for (int number : {SIGPIPE, SIGHUP, SIGTERM, SIGINT}) ::signal(number, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    if (::chdir(workDir.c_str()) != 0) ::_exit(126);
    ::execv(arguments.program(), arguments.argv());
    ::_exit(127);
  }
  ::close(exitPipe[1]);
}

DoorLine::~DoorLine() {
  // A door still running is killed and waited for, so no test leaves a process behind. The
  // descriptors are closed last because Reap still drains the line and may read errors_.
  if (child_ > 0 && !reaped_) {
    ::kill(child_, SIGKILL);
    Reap();
  }
  CloseDescriptors();
}

void DoorLine::CloseDescriptors() {
  // Each descriptor is set to -1 once closed, so one that HangUp already closed is passed over and
  // a second call does nothing.
  for (int* fd : {&master_, &slave_, &exitPipe_, &errors_}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
}

void DoorLine::Send(std::string_view bytes) {
  if (master_ < 0) throw std::runtime_error("the line has been hung up");
  // Counts calls, not bytes: PlanKill(3, delay) strikes after the third Send since the start,
  // however long its text was.
  ++sends_;
  while (!bytes.empty()) {
    ssize_t written = ::write(master_, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      continue;
    }
    // EAGAIN means the line's buffer is full and EINTR that a signal came in between; both lead to
    // another try after the poll.
    if (written < 0 && errno != EAGAIN && errno != EINTR) throw std::runtime_error("cannot send on the line");
    // The door is not reading: take what it sends meanwhile, so neither side waits on the other.
    struct pollfd watch {master_, POLLIN | POLLOUT, 0};
    if (::poll(&watch, 1, static_cast<int>(kTimeout.count())) <= 0) {
      throw std::runtime_error("the door takes nothing from the line");
    }
    if ((watch.revents & POLLIN) != 0) DrainWaiting();
  }
  // The delay runs from the moment the last byte was accepted by the line, so varying it moves the
  // kill through the work that the key started.
  if (sends_ == killAtSend_) {
    std::this_thread::sleep_for(killDelay_);
    Kill();
  }
}

void DoorLine::PlanKill(int send, std::chrono::microseconds delay) {
  killAtSend_ = send;
  killDelay_ = delay;
}

void DoorLine::Kill() {
  Signal(SIGKILL);
  killed_ = true;
}

// Reads until the line has nothing more and tells whether any bytes came. Cursor requests are
// answered only after the whole batch is in, so the screen they are answered from includes all of
// it.
bool DoorLine::DrainWaiting() {
  bool got = false;
  if (master_ < 0) return got;
  for (;;) {
    char buffer[4096];
    ssize_t count = ::read(master_, buffer, sizeof buffer);
    if (count > 0) {
      received_.append(buffer, static_cast<std::size_t>(count));
      got = true;
      continue;
    }
    if (count < 0 && errno == EINTR) continue;
    // EAGAIN: nothing more now. EIO or an end: no slave is open, and polling would spin.
    if (count == 0 || errno != EAGAIN) masterSilent_ = true;
    if (got) AnswerCursorRequests();
    return got;
  }
}

void DoorLine::AnswerCursorRequests() {
  // The requests are taken before the checks below, so those passed over by a silent terminal are
  // not found again later.
  const CursorRequests::Found found = cursorRequests_.TakeNew(received_);
  if (found.count == 0 || terminal_ == Options::Terminal::Silent || master_ < 0) return;
  // The door waits for the answer before it sends more, so the screen is as the terminal
  // had it when the request came.
  const CallerScreen* drawn = &screen();
  // This terminal received UTF-8, so its bytes are turned back into CP437 first and drawn on a
  // screen of their own; otherwise a character of several bytes would move the cursor several
  // columns.
  if (terminal_ == Options::Terminal::Utf8) {
    utf8_.FeedNew(received_);
    utf8Screen_.FeedNew(utf8_.cp437());
    drawn = &utf8Screen_;
  }
  const std::string report = CursorReport(drawn->CursorRow(), drawn->CursorColumn());
  for (int i = 0; i < found.count; ++i) {
    // A few bytes into an empty line: the write takes them whole or the line has gone.
    if (::write(master_, report.data(), report.size()) < 0) return;
  }
}

// Waits for output or for the door's end, whichever comes first. Bytes are handed out before the
// end is: when both are there, this call returns Bytes and a later one Ended. Nothing means that
// the deadline passed or poll failed.
DoorLine::Got DoorLine::ReadMore(std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    if (ended_) return DrainWaiting() ? Got::Bytes : Got::Ended;
    struct pollfd watch[2] = {{exitPipe_, POLLIN, 0}, {master_, POLLIN, 0}};
    // After a hang-up, or once the master has reported an end, only the pipe is watched; a dead
    // master would be ready at once each time and keep the loop busy.
    const nfds_t count = master_ >= 0 && !masterSilent_ ? 2 : 1;
    int ready = ::poll(watch, count, MsUntil(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return Got::Nothing;
    // The door's last bytes are still read after its end.
    if (watch[0].revents != 0) ended_ = true;
    if (count == 2 && watch[1].revents != 0 && DrainWaiting()) return Got::Bytes;
  }
}

::testing::AssertionResult DoorLine::Failure(std::string_view awaited, bool ended) const {
  // Draws everything on a fresh screen, since this const method cannot bring screen_ up to date.
  CallerScreen seen;
  seen.Feed(received_);
  return ::testing::AssertionFailure() << (ended ? "the door ended" : "the time ran out") << " before the caller saw "
                                       << awaited << "\nThe caller's screen:\n"
                                       << seen.Dump();
}

::testing::AssertionResult DoorLine::ReadUntil(std::string_view text, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // The search starts again from the mark after each read, so a text cut between two reads is
    // still found. The mark then moves behind the match: waiting twice for the same prompt needs
    // it to be sent twice.
    std::size_t found = received_.find(text, mark_);
    if (found != std::string::npos) {
      mark_ = found + text.size();
      return ::testing::AssertionSuccess();
    }
    Got got = ReadMore(deadline);
    if (got != Got::Bytes) return Failure("\"" + std::string(text) + "\"", got == Got::Ended);
  }
}

::testing::AssertionResult DoorLine::ReadUntil(const std::function<bool(const CallerScreen&)>& seen,
                                               std::string_view description, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (seen(screen())) {
      // The condition may already hold before anything is read. All that has been received counts
      // as seen, so a later text wait matches only what comes after this point.
      mark_ = received_.size();
      return ::testing::AssertionSuccess();
    }
    Got got = ReadMore(deadline);
    if (got != Got::Bytes) return Failure(description, got == Got::Ended);
  }
}

// A device such as /dev/full reads as endless zeros: only the test's own file is read back.
std::string DoorLine::standardError() const { return errorsKept_ ? ReadWhole(errors_) : std::string(); }

CallerScreen& DoorLine::screen() {
  screen_.FeedNew(received_);
  return screen_;
}

// From here on Send throws and ReadMore watches only for the door's end. Bytes not yet read from
// the line are lost.
void DoorLine::HangUp() {
  if (master_ < 0) return;
  ::close(master_);
  master_ = -1;
}

void DoorLine::Signal(int signal) const {
  // A process number can be given to another process after waitpid, so nothing is sent once the
  // door is reaped.
  if (child_ > 0 && !reaped_) ::kill(child_, signal);
}

std::optional<int> DoorLine::WaitForExit(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Keeps reading while it waits, so a door held up by a full line can finish writing. On a
    // timeout the door is left running and the result is empty.
    Got got = ReadMore(deadline);
    if (got == Got::Ended) break;
    if (got == Got::Nothing) return std::nullopt;
  }
  Reap();
  return exitCode_;
}

std::optional<int> DoorLine::WaitForExitUnread(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!ended_) {
    // Only the pipe is watched, so the door's output stays on the line until Reap drains it. A
    // door that blocks on a full line will not end here before the timeout.
    struct pollfd watch {exitPipe_, POLLIN, 0};
    const int ready = ::poll(&watch, 1, MsUntil(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return std::nullopt;
    ended_ = true;
  }
  Reap();
  return exitCode_;
}

void DoorLine::Reap() {
  if (reaped_) return;
  int status = 0;
  pid_t done;
  do {
    done = ::waitpid(child_, &status, 0);
  } while (done < 0 && errno == EINTR);
  reaped_ = true;
  // If waitpid fails there is no status to decode, and exitCode_ stays as it was.
  if (done != child_) return;
  DrainWaiting();  // what the door sent last, a crash report among it on its own line
  exitCode_ = ExitCodeOf(status, program_, errorsOnLine_ ? received_ : standardError());
}

::testing::AssertionResult PassAnsiNoticeAndTitle(DoorLine& door, const ScreenMoment& atTitle) {
  if (auto seen = door.ReadUntil("Press Any Key To Continue or hit \"X\" to exit...\r"); !seen) return seen;
  door.Send("\r");
  if (auto seen = door.ReadUntil("DO YOU HAVE A COLOUR MONITOR   (Y/N) <ENTER=>YES>  -> "); !seen) return seen;
  door.Send("Y");
  // The flashing line of the title.
  if (auto seen = door.ReadUntil("\x1b[23;19H"); !seen) return seen;
  // The test's own step runs while the title still waits for a key; the space below moves the door
  // on.
  if (atTitle) atTitle(door);
  door.Send(" ");
  return door.ReadUntil("Checking user file.....please hold.....");
}

::testing::AssertionResult SignOnToMainMenu(DoorLine& door, CallerKind kind, std::string_view bet,
                                            const ScreenMoment& atTitle) {
  if (auto passed = PassAnsiNoticeAndTitle(door, atTitle); !passed) return passed;
  door.Send("\r");  // the welcome text: any key
  // A new caller gets a page of his own with a prompt before the challenge check. Given the wrong
  // kind, the waits fall out of step with the door and one of them runs out.
  if (kind == CallerKind::New) {
    if (auto seen = door.ReadUntil("WELCOME to The Kestrine Poker"); !seen) return seen;
    if (auto seen = door.ReadUntil("Press Enter to Continue"); !seen) return seen;
    door.Send("\r");
  }
  if (auto seen = door.ReadUntil("Checking for any waiting challenges"); !seen) return seen;
  if (auto seen = door.ReadUntil("Press Enter to Continue"); !seen) return seen;
  door.Send("\r");
  if (auto seen = door.ReadUntil("Enter amount to bet on each hand (1-"); !seen) return seen;
  if (auto seen = door.ReadUntil(" -> "); !seen) return seen;
  // The bet is sent exactly as given; an Enter, where one is wanted, belongs in the argument.
  door.Send(bet);
  // The light bar on Deal Hand: the main menu waits for a key.
  return door.ReadUntil("\x1b[31;1;42m\x1b[36mD");
}

::testing::AssertionResult QuitFromMainMenu(DoorLine& door) {
  door.Send("Q");
  if (auto seen = door.ReadUntil("Are you sure (Y,N)?"); !seen) return seen;
  door.Send("Y\r");
  if (auto seen = door.ReadUntil("Now Returning you to "); !seen) return seen;
  std::optional<int> code = door.WaitForExit();
  // An empty optional does not equal 0, so a door that never ended falls through to the messages
  // below.
  if (code == 0) return ::testing::AssertionSuccess();
  if (!code) return ::testing::AssertionFailure() << "the door did not end after the farewell";
  return ::testing::AssertionFailure() << "the door ended with exit code " << *code;
}

std::optional<termios> DoorLine::LineSettings() const {
  termios now{};
  if (::tcgetattr(slave_, &now) != 0) return std::nullopt;
  return now;
}

}  // namespace kestrine::testing
