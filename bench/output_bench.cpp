// What the door's output path costs: the real door on a pseudo-terminal (a full redraw, its
// processor time with and without the sysop's screen, start-up and the end of a call with
// full data files, system calls), and one hand's screens in-process on a simulated UART.
// Every figure is the median of several runs; the comparisons are made in the same run.
// Usage: output_bench   (no arguments; well under a minute)
#include <sys/utsname.h>
#include <sys/wait.h>
#include <poll.h>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/door_on_pty.h"
#include "bench/figures.h"
#include "bench/simulated_uart.h"
#include "door/challenge/challenge_record.h"
#include "door/players/player_record.h"
#include "door/poker/deck.h"
#include "door/poker/table.h"
#include "door/screens/card_drawing.h"
#include "door/screens/hand_messages.h"
#include "door/terminal/com_port.h"
#include "door/terminal/console.h"
#include "door/terminal/terminal.h"

namespace {

using namespace kestrine;
using bench::Burst;
using bench::Fixed;
using bench::Median;
using bench::Ratio;
using bench::Table;
using bench::DoorOnPty;
using bench::MsBetween;
using bench::SteadyClock;

constexpr int kRedrawRuns = 11;
constexpr int kCallRuns = 9;
constexpr int kFastHandRuns = 5;
constexpr int kSlowHandRuns = 3;  // a hand at 2400 bit/s takes seconds of line time

// ---- The real door ----

// Q, and Y to the question: the time from the answer to the door's end, in ms.
double QuitFromMainMenu(DoorOnPty& door) {
  door.Send("Q");
  if (!door.ReadUntil("Are you sure (Y,N)?")) throw std::runtime_error("the quit question did not come");
  door.Drain(100);
  const SteadyClock::time_point start = SteadyClock::now();
  door.Send("Y\r");
  const std::optional<SteadyClock::time_point> end = door.WaitForExit(30000);
  if (!end) throw std::runtime_error("the door did not end after the quit");
  return MsBetween(start, *end);
}

void SignOn(DoorOnPty& door, bool newCaller) {
  if (!bench::SignOnToMainMenu(door, newCaller)) throw std::runtime_error("the door did not reach its main menu");
  door.Drain(100);
}

struct RedrawRun {
  Burst burst;
  double cpuMs = 0;
};

// A new caller signed on, who presses R again and again. The first redraw is read to its
// quiet end; its size tells every later one where it ends.
class RedrawSession {
 public:
  explicit RedrawSession(bool sysopConsole)
      : dir_(sysopConsole ? "console" : "redraw"), door_({dir_.path(), sysopConsole}) {
    SignOn(door_, true);
    const std::size_t before = door_.received().size();
    const SteadyClock::time_point start = SteadyClock::now();
    door_.Send("R");
    const Burst first = door_.ReadScreen(start, 0);
    redraw_ = door_.received().substr(before, first.bytes);
  }
  ~RedrawSession() {
    try {
      QuitFromMainMenu(door_);
    } catch (const std::exception&) {
      // The door is killed with the line.
    }
  }

  RedrawRun Run() {
    door_.Drain(100);
    RedrawRun run;
    const int64_t cpuBefore = door_.CpuNs();
    const SteadyClock::time_point start = SteadyClock::now();
    door_.Send("R");
    run.burst = door_.ReadScreen(start, redraw_.size());
    run.cpuMs = static_cast<double>(door_.SettledCpuNs() - cpuBefore) / 1e6;
    return run;
  }
  const std::string& redraw() const { return redraw_; }

 private:
  bench::BbsDir dir_;
  DoorOnPty door_;
  std::string redraw_;
};

// The same bytes in one write() on a fresh raw pseudo-terminal, read the same way.
Burst RawPtyWrite(const std::string& bytes) {
  int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) throw std::runtime_error("no pseudo-terminal");
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  int slave = open(ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
  termios raw{};
  tcgetattr(slave, &raw);
  cfmakeraw(&raw);
  tcsetattr(slave, TCSANOW, &raw);
  const SteadyClock::time_point start = SteadyClock::now();
  ssize_t put = write(slave, bytes.data(), bytes.size());
  Burst burst = bench::ReadBurst(master, start, bytes.size(), 300);
  close(slave);
  close(master);
  if (put != static_cast<ssize_t>(bytes.size())) throw std::runtime_error("the raw write was cut short");
  return burst;
}

// The least any program woken by the caller's key can do: a process of its own on a raw
// pseudo-terminal that waits for a key as the door does (poll) and answers it with one
// write() of the same bytes. Its time, against the raw write's, is the cost of the wake-up
// alone; what the door takes beyond it is its own.
class EchoOnPty {
 public:
  explicit EchoOnPty(const std::string& bytes) : size_(bytes.size()) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) throw std::runtime_error("no pseudo-terminal");
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    const int slave = open(ptsname(master_), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0) throw std::runtime_error("no pseudo-terminal slave");
    termios raw{};
    tcgetattr(slave, &raw);
    cfmakeraw(&raw);
    tcsetattr(slave, TCSANOW, &raw);
    const int openMax = static_cast<int>(sysconf(_SC_OPEN_MAX));
    child_ = fork();
    if (child_ == 0) {
      // Only system calls from here: the bench has threads. Every other descriptor is closed,
      // so that the master's close hangs this line up and the doors' lines are not held open.
      for (int fd = 3; fd < openMax; ++fd) {
        if (fd != slave) close(fd);
      }
      for (;;) {
        pollfd watch{slave, POLLIN, 0};
        if (poll(&watch, 1, 1000) < 0) _exit(1);
        char key;
        const ssize_t got = read(slave, &key, 1);
        if (got <= 0 && (watch.revents & (POLLHUP | POLLERR)) != 0) _exit(0);
        if (got == 1 && write(slave, bytes.data(), bytes.size()) < 0) _exit(1);
      }
    }
    close(slave);
    if (child_ < 0) throw std::runtime_error("fork failed");
  }
  ~EchoOnPty() {
    close(master_);  // the child's line hangs up
    waitpid(child_, nullptr, 0);
  }
  EchoOnPty(const EchoOnPty&) = delete;
  EchoOnPty& operator=(const EchoOnPty&) = delete;

  Burst Run() {
    bench::ReadBurst(master_, SteadyClock::now(), 0, 100);  // as the door's runs, after a quiet spell
    const SteadyClock::time_point start = SteadyClock::now();
    if (write(master_, "R", 1) != 1) throw std::runtime_error("the key did not go");
    return bench::ReadBurst(master_, start, size_, 300);
  }

 private:
  std::size_t size_;
  int master_ = -1;
  pid_t child_ = -1;
};

void RedrawFigures() {
  RedrawSession plain(false), console(true);
  EchoOnPty echo(plain.redraw());
  std::vector<double> doorMs, doorReads, plainCpu, consoleCpu, rawMs, rawReads, echoMs;
  // Taken in turns, so that a change in the machine's load falls on every kind alike.
  for (int i = 0; i < kRedrawRuns; ++i) {
    const RedrawRun run = plain.Run();
    doorMs.push_back(run.burst.ms);
    doorReads.push_back(run.burst.reads);
    plainCpu.push_back(run.cpuMs);
    consoleCpu.push_back(console.Run().cpuMs);
    const Burst raw = RawPtyWrite(plain.redraw());
    rawMs.push_back(raw.ms);
    rawReads.push_back(raw.reads);
    echoMs.push_back(echo.Run().ms);
  }
  const std::string& redraw = plain.redraw();
  const double door = Median(doorMs), rawTime = Median(rawMs), echoTime = Median(echoMs);
  Table{"1. Full redraw (R) over a pty, sent until its last byte arrived",
        {"", "bytes", "door ms", "raw ms", "ratio", "door reads", "raw reads", "echo ms", "echo ratio"},
        {{"main screen", std::to_string(redraw.size()), Fixed(door, 2), Fixed(rawTime, 3), Ratio(door / rawTime),
          Fixed(Median(doorReads), 0), Fixed(Median(rawReads), 0), Fixed(echoTime, 2), Ratio(echoTime / rawTime)}}}
      .Print();
  const double without = Median(plainCpu), with = Median(consoleCpu);
  Table{"2. The door's CPU for that redraw",
        {"", "no console ms", "console ms", "ratio"},
        {{"main screen", Fixed(without, 2), Fixed(with, 2), Ratio(with / without)}}}
      .Print();
}

std::string PaddedName(const std::string& name) {
  std::string key = name;
  key.resize(players::kPlayerNameLength, '\0');
  return key;
}

// The sample's caller as the player file keeps him, known from an earlier call.
players::PlayerRecord SampleCaller() {
  players::PlayerRecord caller;
  caller.number = 1;
  caller.name.Assign(PaddedName("Local Player"));
  caller.bank = Real48::FromDouble(500);
  caller.minutesLeft = 30;
  caller.lastDate.Assign("11");  // another day: the allowance starts afresh
  caller.gamesPlayed = 3;
  caller.handsPlayed = 40;
  caller.handsWon = 12;
  return caller;
}

// The caller and `others` more players, and challenges that all wait between those others
// (at least two of them when there are challenges).
void WriteDataFiles(const bench::BbsDir& dir, int others, int challenges) {
  std::string playerBytes;
  auto add = [&playerBytes](const players::PlayerRecord& record) {
    const players::PlayerRecordBytes bytes = players::EncodePlayerRecord(record);
    playerBytes.append(bytes.begin(), bytes.end());
  };
  add(SampleCaller());
  for (int i = 0; i < others; ++i) {
    players::PlayerRecord record;
    record.number = static_cast<int16_t>(i + 2);
    record.name.Assign(PaddedName("Player " + std::to_string(i + 2)));
    record.bank = Real48::FromDouble(10.0 + (i * 7919) % 100000);  // out of rank order
    record.minutesLeft = 30;
    record.lastDate.Assign("11");
    record.gamesPlayed = static_cast<uint16_t>(1 + i % 50);
    record.handsPlayed = static_cast<uint16_t>(1 + i % 400);
    add(record);
  }
  std::string challengeBytes;
  for (int i = 0; i < challenges; ++i) {
    challenge::ChallengeRecord record;
    record.challengee = static_cast<int16_t>(2 + i % others);
    record.challenger = static_cast<int16_t>(2 + (i + 1) % others);
    record.stake = Real48::FromDouble(25);
    record.status = challenge::OutcomeWaiting;
    const challenge::ChallengeRecordBytes bytes = challenge::EncodeChallengeRecord(record);
    challengeBytes.append(bytes.begin(), bytes.end());
  }
  dir.Write("KESTUSER.DAT", playerBytes);
  dir.Write("KESTCHAL.POK", challengeBytes);
}

struct CallRun {
  double startCpuMs = 0;
  double endMs = 0;
};

CallRun OneKnownCall(int others, int challenges) {
  bench::BbsDir dir("call");
  WriteDataFiles(dir, others, challenges);
  DoorOnPty door({dir.path(), false});
  if (!bench::SignOnToMainMenu(door, false)) throw std::runtime_error("the door did not reach its main menu");
  CallRun run;
  run.startCpuMs = static_cast<double>(door.SettledCpuNs()) / 1e6;
  run.endMs = QuitFromMainMenu(door);
  // A call that lost players or challenges on the way measured something else.
  if (std::filesystem::file_size(dir.path() / "KESTUSER.DAT") != (1 + others) * players::kPlayerRecordSize ||
      std::filesystem::file_size(dir.path() / "KESTCHAL.POK") != challenges * challenge::kChallengeRecordSize) {
    throw std::runtime_error("the call did not keep its players and challenges");
  }
  return run;
}

void CallFigures() {
  struct DataSet {
    std::string name;
    int others, challenges;
  };
  // The player table holds 1999: the caller and 1998 others.
  const DataSet sets[] = {{"1 player, 0 challenges", 0, 0}, {"1999 players, 32767 challenges", 1998, 32767}};
  Table table{"3. Start-up CPU (to the main menu) and end of call (\"Y\\r\" to the door's exit), a known caller",
              {"", "start-up CPU ms", "end of call ms"},
              {}};
  std::vector<double> cpuRuns[2], endRuns[2];
  for (int i = 0; i < kCallRuns; ++i) {
    for (int set = 0; set < 2; ++set) {
      const CallRun run = OneKnownCall(sets[set].others, sets[set].challenges);
      cpuRuns[set].push_back(run.startCpuMs);
      endRuns[set].push_back(run.endMs);
    }
  }
  double cpu[2], end[2];
  for (int set = 0; set < 2; ++set) {
    cpu[set] = Median(cpuRuns[set]);
    end[set] = Median(endRuns[set]);
    table.rows.push_back({sets[set].name, Fixed(cpu[set], 1), Fixed(end[set], 1)});
  }
  table.rows.push_back({"ratio", Ratio(cpu[1] / cpu[0]), Ratio(end[1] / end[0])});
  table.Print();
}

// ---- One hand on a simulated serial port ----

struct HandRun {
  std::size_t bytes = 0;
  double ms = 0;
};

// A hand's screens as the door draws them: five cards dealt, the class, two cards drawn and
// the class again; timed until the last byte has left the wire.
HandRun SendOneHand(unsigned speed, std::size_t uartBuffer) {
  bench::SimulatedUart uart(uartBuffer);
  bench::SteadyBenchClock clock;
  bench::UartWaiter waiter(uart);
  bench::NoKeys keys;
  terminal::LocalConsole console(keys, clock, waiter, nullptr);
  terminal::ComPort port(uart, clock, waiter);
  port.AllocateQueues(1000, 1000);  // the door's own queue sizes
  if (!port.OpenPort(1, speed)) throw std::runtime_error("the simulated port did not open");
  terminal::Terminal terminal(console, port, clock, waiter);
  poker::PokerTable table;
  poker::ShuffleDeck(table.deck, clock);

  const SteadyClock::time_point start = SteadyClock::now();
  screens::DealHand(terminal, table);
  screens::EvaluateHand(terminal, table);
  screens::ReplaceCard(terminal, table, 2);
  screens::ReplaceCard(terminal, table, 4);
  screens::EvaluateHand(terminal, table);
  port.DrainOutput(60);
  return {uart.bytesTaken(), MsBetween(start, std::max(uart.IdleAt(), start))};
}

void HandFigures() {
  Table table{"4. One hand's screens on a simulated UART, until the last byte left the wire",
              {"", "bytes", "elapsed ms", "line ms", "ratio"},
              {}};
  for (unsigned speed : {2400u, 38400u}) {
    for (std::size_t buffer : {std::size_t{1}, std::size_t{16}}) {
      // The runs of one configuration go side by side: each mostly sleeps on its simulated
      // line, and one after the other the slow line alone would take most of a minute.
      std::vector<std::future<HandRun>> runs;
      for (int i = 0; i < (speed < 9600 ? kSlowHandRuns : kFastHandRuns); ++i) {
        runs.push_back(std::async(std::launch::async, SendOneHand, speed, buffer));
      }
      std::vector<double> ms;
      std::size_t bytes = 0;
      for (auto& run : runs) {
        HandRun done = run.get();
        ms.push_back(done.ms);
        bytes = done.bytes;
      }
      const double lineMs = static_cast<double>(bytes) * 10.0 * 1000.0 / speed;
      const double elapsed = Median(ms);
      table.rows.push_back({std::to_string(speed) + " bit/s, " + (buffer == 1 ? "no FIFO" : "16-byte FIFO"),
                            std::to_string(bytes), Fixed(elapsed, 1), Fixed(lineMs, 1), Ratio(elapsed / lineMs)});
    }
  }
  table.Print();
}

// ---- System calls ----

struct TracedCall {
  std::map<std::string, long> calls;
  long bytes = 0;  // what the caller received in the whole call
};

// strace -c's table: the calls are the fourth column, the name the last.
std::map<std::string, long> ReadSyscallSummary(const std::string& path) {
  std::map<std::string, long> calls;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::vector<std::string> word;
    for (std::string w; words >> w;) word.push_back(w);
    if (word.size() < 5 || word[0].find_first_not_of("0123456789.") != std::string::npos) continue;
    calls[word.back()] = std::stol(word[3]);
  }
  return calls;
}

TracedCall TraceCall(int redraws) {
  bench::BbsDir dir("strace");
  const std::string summary = dir.path().string() + ".strace";
  TracedCall traced;
  {
    DoorOnPty door({dir.path(), false, {"strace", "-f", "-c", "-o", summary}});
    SignOn(door, true);
    for (int i = 0; i < redraws; ++i) {
      door.Send("R");
      door.ReadScreen(SteadyClock::now(), 0);
    }
    QuitFromMainMenu(door);
    traced.bytes = static_cast<long>(door.received().size());
  }
  traced.calls = ReadSyscallSummary(summary);
  std::remove(summary.c_str());
  if (traced.calls.empty()) throw std::runtime_error("strace gave no summary");
  return traced;
}

void SyscallFigures() {
  TracedCall without, with;
  try {
    without = TraceCall(0);
    with = TraceCall(1);
  } catch (const std::exception& e) {
    std::printf("\n5. System calls: skipped, strace could not run the door (%s)\n", e.what());
    return;
  }
  const char* names[] = {"write", "poll", "read", "ioctl"};
  Table table{"5. System calls of the door under strace -f -c (one run each)",
              {"", "bytes sent", "write", "poll", "read", "ioctl"},
              {}};
  auto row = [&names](const std::string& name, long bytes, const std::function<long(const char*)>& count) {
    std::vector<std::string> cells{name, std::to_string(bytes)};
    for (const char* syscall : names) cells.push_back(std::to_string(count(syscall)));
    return cells;
  };
  table.rows.push_back(row("call: sign on, R, quit", with.bytes, [&with](const char* n) { return with.calls[n]; }));
  table.rows.push_back(row("call: sign on, quit", without.bytes, [&without](const char* n) { return without.calls[n]; }));
  table.rows.push_back(row("the redraw (difference)", with.bytes - without.bytes,
                           [&](const char* n) { return with.calls[n] - without.calls[n]; }));
  table.Print();
}

}  // namespace

int main() {
  try {
    bench::PrintMachine();
    std::printf("medians of %d redraws, %d calls, %d/%d hands (38400/2400 bit/s)\n", kRedrawRuns, kCallRuns,
                kFastHandRuns, kSlowHandRuns);
    RedrawFigures();
    CallFigures();
    HandFigures();
    SyscallFigures();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "output_bench: %s\n", e.what());
    return 1;
  }
  return 0;
}
