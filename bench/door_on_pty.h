#pragma once
// The real door binary on a pseudo-terminal line, for timing what it sends: the bench plays
// the caller on the master side and counts the reads that took the door's bytes. The sysop's
// terminal is either /dev/null (as under BBS software) or a second pseudo-terminal, which a
// thread keeps drained so that the door's local screen never waits on it.
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench/prompt_answer.h"

namespace kestrine::bench {

using SteadyClock = std::chrono::steady_clock;

double MsBetween(SteadyClock::time_point from, SteadyClock::time_point to);

// Where the nodes' directories are made: /dev/shm when it can be written, else the temporary
// directory.
std::filesystem::path DataDirBase();

// A node's directory laid out from sample/, removed again at the end.
class BbsDir {
 public:
  explicit BbsDir(const std::string& tag);
  ~BbsDir();
  BbsDir(const BbsDir&) = delete;
  BbsDir& operator=(const BbsDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  void Write(const std::string& name, const std::string& bytes) const;

 private:
  std::filesystem::path path_;
};

// What reading one screen from the line found.
struct Burst {
  std::size_t bytes = 0;
  int reads = 0;      // read() calls that returned bytes
  double ms = 0;      // from the given start to the arrival of the last byte
};

// Reads a burst from a non-blocking master: until `expected` bytes have come (0: not known)
// or nothing has come for quietMs, whichever is first. The quiet wait is not in the time.
Burst ReadBurst(int master, SteadyClock::time_point start, std::size_t expected, int quietMs,
                std::string* into = nullptr);

struct DoorOptions {
  std::filesystem::path dir;
  bool sysopConsole = false;
  // Put in front of the door's command line (a tracer and its arguments); empty for none.
  std::vector<std::string> wrapper{};
};

class DoorOnPty {
 public:
  explicit DoorOnPty(const DoorOptions& options);
  ~DoorOnPty();  // a door still running is killed
  DoorOnPty(const DoorOnPty&) = delete;
  DoorOnPty& operator=(const DoorOnPty&) = delete;

  void Send(std::string_view bytes);
  // Reads until text appears after the previous match; false when the time runs out or the
  // door ends first.
  bool ReadUntil(std::string_view text, int timeoutMs = 10000);
  // Reads one burst (see ReadBurst) and keeps its bytes.
  Burst ReadScreen(SteadyClock::time_point start, std::size_t expected, int quietMs = 300);
  // Whatever the door sends for ms.
  void Drain(int ms);
  // The door's processor time so far, from the kernel's scheduler statistics.
  int64_t CpuNs() const;
  // The times the door has been put on a processor so far (each wake-up at least once), from
  // the same statistics.
  int64_t Runs() const;
  // The same once the door has gone idle (no processor time over a short look), so that work
  // it does after its last byte counts and its idle wake-ups hardly do.
  int64_t SettledCpuNs();
  // Reads the line until the door has ended; when it ended, or nothing after the timeout.
  std::optional<SteadyClock::time_point> WaitForExit(int timeoutMs = 10000);

  const std::string& received() const { return received_; }
  int exitCode() const { return exitCode_; }

 private:
  int ReadAvailable();
  void Reap();

  int master_ = -1;
  int slave_ = -1;  // kept open: the master never reads EIO between the door's opens
  int consoleMaster_ = -1;
  int exitPipe_ = -1;  // the door holds the write end; it closes when the door ends
  pid_t child_ = -1;
  bool reaped_ = false;
  int exitCode_ = -1;
  std::string received_;
  std::size_t mark_ = 0;
  std::atomic<bool> stopConsole_{false};
  std::thread consoleDrain_;
};

// The light bar on Deal Hand: the main menu waits for a key.
inline constexpr std::string_view kMainMenuShown = "\x1b[31;1;42m\x1b[36mD";

// The caller's answers from the ANSI notice to the main menu; a new caller also passes the
// new player's screen.
std::vector<PromptAnswer> SignOnAnswers(bool newCaller);

// Those answers, each sent once its prompt shows. False when a prompt does not come.
bool SignOnToMainMenu(DoorOnPty& door, bool newCaller);

}  // namespace kestrine::bench
