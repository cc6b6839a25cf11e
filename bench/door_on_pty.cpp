#include "bench/door_on_pty.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace kestrine::bench {
namespace fs = std::filesystem;

double MsBetween(SteadyClock::time_point from, SteadyClock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

fs::path DataDirBase() {
  // Memory, where there is some: the saves' fsync on a disk varies by tens of milliseconds
  // from one call to the next and would drown the door's own time.
  const fs::path memory = "/dev/shm";
  // With an error code a missing directory gives false instead of an exception, and the temporary
  // directory is used.
  std::error_code error;
  if (fs::is_directory(memory, error) && access(memory.c_str(), W_OK) == 0) return memory;
  return fs::temp_directory_path();
}

BbsDir::BbsDir(const std::string& tag)
    : path_(DataDirBase() / ("kestrine-bench-" + tag + "-" + std::to_string(getpid()))) {
  // A directory left by an earlier process with the same id has to go first, since the copy below
  // fails on files that already exist.
  fs::remove_all(path_);
  fs::create_directories(path_);
  fs::copy(fs::path(KESTRINE_SOURCE_DIR) / "sample", path_, fs::copy_options::recursive);
}

BbsDir::~BbsDir() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

void BbsDir::Write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + (path_ / name).string());
}

// The time runs to the last byte, not to the end of the wait: with bytes after 3 and 8 ms and then
// silence, ms is 8. When nothing arrives it is 0, because last begins at start.
Burst ReadBurst(int master, SteadyClock::time_point start, std::size_t expected, int quietMs, std::string* into) {
  Burst burst;
  SteadyClock::time_point last = start;
  // A door that never stops sending would otherwise keep the bench here.
  const SteadyClock::time_point giveUp = start + std::chrono::seconds(30);
  while ((expected == 0 || burst.bytes < expected) && SteadyClock::now() < giveUp) {
    pollfd watch{master, POLLIN, 0};
    int ready = poll(&watch, 1, quietMs);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || (watch.revents & POLLIN) == 0) break;
    // One read a wake, as a caller's program reading its socket would.
    char buffer[4096];
    ssize_t got = read(master, buffer, sizeof buffer);
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    if (got <= 0) break;
    last = SteadyClock::now();
    ++burst.reads;
    burst.bytes += static_cast<std::size_t>(got);
    if (into != nullptr) into->append(buffer, static_cast<std::size_t>(got));
  }
  burst.ms = MsBetween(start, last);
  return burst;
}

namespace {

void SetSize(int fd) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  ioctl(fd, TIOCSWINSZ, &size);
}

int OpenMaster() {
  int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
    throw std::runtime_error("cannot open a pseudo-terminal");
  }
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  SetSize(master);
  return master;
}

// ptsname's buffer is shared by every thread: the nodes bench starts its doors from many at
// once, and a name read from it could be another node's, whose keys two doors would then
// take turns at.
std::string SlaveName(int master) {
  char name[128];
  if (ptsname_r(master, name, sizeof name) != 0) throw std::runtime_error("cannot name a pseudo-terminal");
  return name;
}

}  // namespace

DoorOnPty::DoorOnPty(const DoorOptions& options) {
  master_ = OpenMaster();
  const std::string slavePath = SlaveName(master_);
  slave_ = open(slavePath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave_ < 0) throw std::runtime_error("cannot open " + slavePath);
  fs::path link = options.dir / "com1";
  fs::remove(link);
  fs::create_symlink(slavePath, link);

  int consoleSlave = -1;
  if (options.sysopConsole) {
    consoleMaster_ = OpenMaster();
    consoleSlave = open(SlaveName(consoleMaster_).c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (consoleSlave < 0) throw std::runtime_error("cannot open the console's slave");
  }
  int exitPipe[2];
  if (pipe2(exitPipe, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
  exitPipe_ = exitPipe[0];

  std::vector<std::string> command = options.wrapper;
  command.push_back(KESTRINE_DOOR_BINARY);
  // The bench's side reads code page 437 and answers no cursor request: -C spares each call
  // the second the door would wait for an answer.
  command.push_back("-C");
  std::vector<char*> argv;
  for (std::string& word : command) argv.push_back(word.data());
  argv.push_back(nullptr);
  const std::string workDir = options.dir.string();

  // Spawned, not forked: the nodes bench starts doors from 32 threads at once, and a fork
  // copies the whole bench's memory map under its lock, which the other threads then wait
  // for (5 ms a start at 32 nodes, against 0.3 ms alone); a BBS starts each door from a
  // process of its node's own. The door gets a session of its own, so that no signal of the
  // bench's terminal reaches it.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (int fd : {STDIN_FILENO, STDOUT_FILENO}) {
    if (consoleSlave >= 0) {
      posix_spawn_file_actions_adddup2(&actions, consoleSlave, fd);
    } else {
      posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", O_RDWR, 0);
    }
  }
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_RDWR, 0);
  // The write end of the pipe whose end tells the bench the door has gone, kept open in it.
  constexpr int kExitPipeFd = 20;
  posix_spawn_file_actions_adddup2(&actions, exitPipe[1], kExitPipeFd);
  posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  const int spawned = posix_spawnp(&child_, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    child_ = -1;
    throw std::runtime_error(std::string("cannot start the door: ") + std::strerror(spawned));
  }
  close(exitPipe[1]);
  if (consoleSlave >= 0) close(consoleSlave);
  if (consoleMaster_ >= 0) {
    consoleDrain_ = std::thread([this] {
      char buffer[4096];
      while (!stopConsole_) {
        pollfd watch{consoleMaster_, POLLIN, 0};
        if (poll(&watch, 1, 50) <= 0) continue;
        ssize_t got = read(consoleMaster_, buffer, sizeof buffer);
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) break;
      }
    });
  }
}

DoorOnPty::~DoorOnPty() {
  if (child_ > 0 && !reaped_) {
    kill(child_, SIGKILL);
    Reap();
  }
  stopConsole_ = true;
  // The thread has to finish before the descriptors are closed, or it could poll a number that is
  // closed or already used for something else.
  if (consoleDrain_.joinable()) consoleDrain_.join();
  for (int fd : {master_, slave_, consoleMaster_, exitPipe_}) {
    if (fd >= 0) close(fd);
  }
}

void DoorOnPty::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t put = write(master_, bytes.data(), bytes.size());
    if (put > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(put));
    } else if (put < 0 && errno != EAGAIN && errno != EINTR) {
      throw std::runtime_error("cannot send on the line");
    } else {
      ReadAvailable();  // the door is sending, not reading: take its bytes meanwhile
    }
  }
}

// Returns the number of reads that brought bytes, so 0 means nothing new. An empty line, an end of
// file and an error all end it alike.
int DoorOnPty::ReadAvailable() {
  int reads = 0;
  for (;;) {
    char buffer[4096];
    ssize_t got = read(master_, buffer, sizeof buffer);
    if (got > 0) {
      received_.append(buffer, static_cast<std::size_t>(got));
      ++reads;
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    return reads;
  }
}

bool DoorOnPty::ReadUntil(std::string_view text, int timeoutMs) {
  const SteadyClock::time_point deadline = SteadyClock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    // Searching comes before waiting, so text that arrived during an earlier call is found without
    // a poll.
    std::size_t found = received_.find(text, mark_);
    if (found != std::string::npos) {
      mark_ = found + text.size();
      return true;
    }
    int left = static_cast<int>(MsBetween(SteadyClock::now(), deadline));
    if (left <= 0) return false;
    pollfd watch[2] = {{master_, POLLIN, 0}, {exitPipe_, POLLIN, 0}};
    if (poll(watch, 2, left) < 0 && errno != EINTR) return false;
    // An exit ends the wait only when no bytes came with it; otherwise the loop searches the
    // door's last output once more.
    if (ReadAvailable() == 0 && watch[1].revents != 0) return false;
  }
}

Burst DoorOnPty::ReadScreen(SteadyClock::time_point start, std::size_t expected, int quietMs) {
  Burst burst = ReadBurst(master_, start, expected, quietMs, &received_);
  // Moves past this screen, so a later ReadUntil matches only text that comes after it.
  mark_ = received_.size();
  return burst;
}

void DoorOnPty::Drain(int ms) {
  const SteadyClock::time_point deadline = SteadyClock::now() + std::chrono::milliseconds(ms);
  for (int left = ms; left > 0; left = static_cast<int>(MsBetween(SteadyClock::now(), deadline))) {
    pollfd watch{master_, POLLIN, 0};
    if (poll(&watch, 1, left) > 0) ReadAvailable();
  }
  mark_ = received_.size();
}

int64_t DoorOnPty::CpuNs() const {
  // The first field is the time the task has run on a processor, in nanoseconds.
  std::ifstream in("/proc/" + std::to_string(child_) + "/schedstat");
  // Stays -1 when the file cannot be opened, for instance once the child has been reaped.
  long long ns = -1;
  in >> ns;
  return ns;
}

int64_t DoorOnPty::Runs() const {
  // The third field: the time slices the task has had.
  std::ifstream in("/proc/" + std::to_string(child_) + "/schedstat");
  long long ns = -1, waitedNs = -1, slices = -1;
  in >> ns >> waitedNs >> slices;
  return slices;
}

int64_t DoorOnPty::SettledCpuNs() {
  int64_t last = CpuNs();
  // At most 100 looks of 10 ms, about a second, for a door that never settles. Drain keeps the
  // line empty meanwhile and moves mark_ past whatever it reads.
  for (int look = 0; look < 100; ++look) {
    Drain(10);
    const int64_t now = CpuNs();
    if (now == last) break;
    last = now;
  }
  return last;
}

std::optional<SteadyClock::time_point> DoorOnPty::WaitForExit(int timeoutMs) {
  const SteadyClock::time_point deadline = SteadyClock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    int left = static_cast<int>(MsBetween(SteadyClock::now(), deadline));
    if (left <= 0) return std::nullopt;
    pollfd watch[2] = {{exitPipe_, POLLIN, 0}, {master_, POLLIN, 0}};
    if (poll(watch, 2, left) < 0 && errno != EINTR) return std::nullopt;
    // Taken straight after the poll, so that emptying the line and reaping do not count towards
    // the exit time.
    const SteadyClock::time_point now = SteadyClock::now();
    // The line is read while waiting because a door blocked on a full line could not end.
    if (watch[1].revents != 0) ReadAvailable();
    if (watch[0].revents != 0) {
      ReadAvailable();
      Reap();
      return now;
    }
  }
}

void DoorOnPty::Reap() {
  int status = 0;
  while (waitpid(child_, &status, 0) < 0 && errno == EINTR) {
  }
  reaped_ = true;
  // A door ended by a signal has no exit code and gives -1.
  exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<PromptAnswer> SignOnAnswers(bool newCaller) {
  struct Step {
    PromptAnswer answer;
    bool newCallerOnly = false;
  };
  static const Step kSteps[] = {
      {{"Press Any Key To Continue or hit \"X\" to exit...\r", "\r"}},
      {{"DO YOU HAVE A COLOUR MONITOR", "Y"}},
      {{"\x1b[23;19H", " "}},  // the title's flashing line: a key stops it
      {{"Checking user file.....please hold.....", "\r"}},
      {{"WELCOME to The Kestrine Poker", ""}, true},
      {{"Press Enter to Continue", "\r"}, true},
      {{"Checking for any waiting challenges", ""}},
      {{"Press Enter to Continue", "\r"}},
      {{"Enter amount to bet on each hand (1-", ""}},
      {{" -> ", "10\r"}},
      {{std::string(kMainMenuShown), ""}},
  };
  std::vector<PromptAnswer> answers;
  for (const Step& step : kSteps) {
    if (!step.newCallerOnly || newCaller) answers.push_back(step.answer);
  }
  return answers;
}

bool SignOnToMainMenu(DoorOnPty& door, bool newCaller) {
  for (const PromptAnswer& step : SignOnAnswers(newCaller)) {
    if (!door.ReadUntil(step.awaited)) return false;
    if (!step.keys.empty()) door.Send(step.keys);
  }
  return true;
}

}  // namespace kestrine::bench
