// What the door's output path costs: the real door on a pseudo-terminal (a full redraw and
// its processor time with and without the sysop's screen).
// Every figure is the median of several runs; the comparisons are made in the same run.
// Usage: output_bench   (no arguments; well under a minute)
#include <sys/utsname.h>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/door_on_pty.h"

namespace {

using namespace kestrine;
using bench::Burst;
using bench::DoorOnPty;
using bench::MsBetween;
using bench::SteadyClock;

constexpr int kRedrawRuns = 11;

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::string Fixed(double value, int decimals = 1) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string Ratio(double value) { return Fixed(value, value < 10 ? 2 : 1) + "x"; }

// Columns as wide as their widest cell: the first left-aligned, the others right-aligned.
struct Table {
  std::string title;
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;

  void Print() const {
    std::vector<std::size_t> width(header.size(), 0);
    auto widen = [&width](const std::vector<std::string>& row) {
      for (std::size_t i = 0; i < row.size() && i < width.size(); ++i) width[i] = std::max(width[i], row[i].size());
    };
    widen(header);
    for (const auto& row : rows) widen(row);
    auto line = [&width](const std::vector<std::string>& row) {
      std::string text;
      for (std::size_t i = 0; i < row.size(); ++i) {
        std::string cell = row[i];
        std::string pad(width[i] - cell.size(), ' ');
        text += i == 0 ? cell + pad : "  " + pad + cell;
      }
      std::printf("  %s\n", text.c_str());
    };
    std::printf("\n%s\n", title.c_str());
    line(header);
    for (const auto& row : rows) line(row);
    std::fflush(stdout);
  }
};

// The value of the first "key : value" line of /proc/cpuinfo that has the key.
std::string CpuInfo(const std::string& key) {
  std::ifstream in("/proc/cpuinfo");
  for (std::string line; std::getline(in, line);) {
    const std::size_t colon = line.find(':');
    if (line.rfind(key, 0) != 0 || colon == std::string::npos) continue;
    const std::size_t value = line.find_first_not_of(" \t", colon + 1);
    return value == std::string::npos ? "" : line.substr(value);
  }
  return "?";
}

void PrintMachine() {
  utsname names{};
  uname(&names);
  std::printf("machine: %u processors, kernel %s, %s; data in %s\n", std::thread::hardware_concurrency(),
              names.release, CpuInfo("model name").c_str(), bench::DataDirBase().c_str());
}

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

void RedrawFigures() {
  RedrawSession plain(false), console(true);
  std::vector<double> doorMs, doorReads, plainCpu, consoleCpu, rawMs, rawReads;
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
  }
  const std::string& redraw = plain.redraw();
  const double door = Median(doorMs), rawTime = Median(rawMs);
  Table{"1. Full redraw (R) over a pty, sent until its last byte arrived",
        {"", "bytes", "door ms", "raw ms", "ratio", "door reads", "raw reads"},
        {{"main screen", std::to_string(redraw.size()), Fixed(door, 2), Fixed(rawTime, 3), Ratio(door / rawTime),
          Fixed(Median(doorReads), 0), Fixed(Median(rawReads), 0)}}}
      .Print();
  const double without = Median(plainCpu), with = Median(consoleCpu);
  Table{"2. The door's CPU for that redraw",
        {"", "no console ms", "console ms", "ratio"},
        {{"main screen", Fixed(without, 2), Fixed(with, 2), Ratio(with / without)}}}
      .Print();
}

}  // namespace

int main() {
  try {
    PrintMachine();
    std::printf("medians of %d redraws\n", kRedrawRuns);
    RedrawFigures();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "output_bench: %s\n", e.what());
    return 1;
  }
  return 0;
}
