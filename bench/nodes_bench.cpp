// Several nodes at once: N real doors (1, 2, 8, 32), each on a pseudo-terminal of its own,
// over one shared player file of 1999 players, whose callers key as fast as the screens come
// (lists, hands, the end of the call, and the next call at once) for a fixed time. Prints the
// calls per second against N times one node's, the time from a list's key to its last byte,
// and the doors' waits for the files' lock (which the bench's build of the door notes in a
// file, player_file_lock.cpp).
// Usage: nodes_bench [seconds per node count]   (default 15; about a minute and a half)
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/door_on_pty.h"
#include "door/players/player_record.h"
#include "door/screens/hold_step.h"

namespace {

using namespace kestrine;
using bench::DoorOnPty;
using bench::MsBetween;
using bench::SteadyClock;
namespace fs = std::filesystem;

constexpr int kPlayers = 1999;  // the table's most
constexpr int kNodeCounts[] = {1, 2, 8, 32};
constexpr std::string_view kEnterPrompt = "Press Enter to Continue";

double Percentile(std::vector<double> values, double share) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t at = std::min(values.size() - 1, static_cast<std::size_t>(share * static_cast<double>(values.size())));
  return values[at];
}

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// The drop file's last name for node k: letters only, as a caller's name is.
std::string LastName(int node) {
  return std::string("Q") + static_cast<char>('a' + node / 26) + static_cast<char>('a' + node % 26);
}

// The players who are not the nodes' callers; the callers sign on as new players first.
std::string OtherPlayers(int count) {
  std::string bytes;
  for (int i = 0; i < count; ++i) {
    players::PlayerRecord record;
    record.number = static_cast<int16_t>(i + 1);
    std::string name = "Player " + std::to_string(i + 1);
    name.resize(players::kPlayerNameLength, '\0');
    record.name.Assign(name);
    record.bank = Real48::FromDouble(10.0 + (i * 7919) % 100000);  // out of rank order
    record.minutesLeft = 30;
    record.lastDate.Assign("11");
    record.gamesPlayed = static_cast<uint16_t>(1 + i % 50);
    record.handsPlayed = static_cast<uint16_t>(1 + i % 400);
    const players::PlayerRecordBytes encoded = players::EncodePlayerRecord(record);
    bytes.append(encoded.begin(), encoded.end());
  }
  return bytes;
}

void ReplaceLine(const fs::path& file, const std::string& from, const std::string& to) {
  std::ifstream in(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t at = text.find(from);
  if (at == std::string::npos) throw std::runtime_error("no " + from + " in " + file.string());
  text.replace(at, from.size(), to);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// One BBS: the shared files and a directory per node whose data files link to them.
class SharedBbs {
 public:
  explicit SharedBbs(int nodes) : shared_("nodes-shared") {
    shared_.Write("KESTUSER.DAT", OtherPlayers(kPlayers - nodes));
    shared_.Write("KESTCHAL.POK", "");
    lockTimes_ = shared_.path() / "lock-waits.txt";
    for (int k = 0; k < nodes; ++k) {
      nodes_.push_back(std::make_unique<bench::BbsDir>("node" + std::to_string(k)));
      const fs::path dir = nodes_.back()->path();
      for (const char* name : {"KESTUSER.DAT", "KESTCHAL.POK"}) {
        fs::remove(dir / name);
        fs::create_symlink(shared_.path() / name, dir / name);
      }
      ReplaceLine(dir / "DORINFO1.DEF", "\r\nLOCAL\r\nPLAYER\r\n", "\r\nNODE\r\n" + LastName(k) + "\r\n");
      // Room for every call of the run in the day's minutes, and a bank that no run of hands
      // brings below the bet of 10 (the door would ask for another).
      ReplaceLine(dir / "KESTRINE.DAT", "LIMIT 30\r\n500", "LIMIT 99\r\n30000");
    }
  }
  const fs::path& node(int k) const { return nodes_[static_cast<std::size_t>(k)]->path(); }
  const fs::path& lockTimes() const { return lockTimes_; }

 private:
  bench::BbsDir shared_;
  std::vector<std::unique_ptr<bench::BbsDir>> nodes_;
  fs::path lockTimes_;
};

struct NodeFigures {
  int calls = 0;
  int failedCalls = 0;
  std::vector<double> listMs;
};

// The end of what the door sent, readable, for a report.
std::string TailOf(const DoorOnPty& door) {
  std::string tail;
  const std::string& got = door.received();
  for (char c : got.substr(got.size() > 400 ? got.size() - 400 : 0)) {
    tail += c == '\x1b' ? std::string("\\e") : std::string(1, c);
  }
  return tail;
}

void Expect(DoorOnPty& door, std::string_view text) {
  if (door.ReadUntil(text, 30000)) return;
  throw std::runtime_error("the door did not show what was awaited; it sent last: " + TailOf(door));
}

// A list from the main menu: the time from its key to its last byte, the Enter prompt.
double OpenList(DoorOnPty& door, char key) {
  const SteadyClock::time_point start = SteadyClock::now();
  door.Send(std::string(1, key));
  Expect(door, kEnterPrompt);
  const double ms = MsBetween(start, SteadyClock::now());
  door.Send("\r");
  Expect(door, bench::kMainMenuShown);
  return ms;
}

void PlayHand(DoorOnPty& door) {
  static const std::string holdCursor = "\x1b[" + std::to_string(screens::kHoldMarkerRow) + ";" +
                                        std::to_string(screens::HoldMarkerColumn(1)) + "H";
  door.Send("D");
  Expect(door, holdCursor);
  door.Send("\r");  // draws nothing: every card held
  Expect(door, kEnterPrompt);
  door.Send("\r");
  Expect(door, bench::kMainMenuShown);
}

void EndCall(DoorOnPty& door) {
  door.Send("Q");
  Expect(door, "Are you sure (Y,N)?");
  door.Send("Y\r");
  if (!door.WaitForExit(30000)) throw std::runtime_error("the door did not end");
}

// One call: on, Your Stats, Top Winners, a hand, Near Ranks, off.
void Call(const fs::path& dir, bool newCaller, NodeFigures& figures) {
  DoorOnPty door({dir});
  if (!bench::SignOnToMainMenu(door, newCaller)) {
    throw std::runtime_error("the door did not reach its main menu; it sent last: " + TailOf(door));
  }
  figures.listMs.push_back(OpenList(door, 'Y'));
  figures.listMs.push_back(OpenList(door, 'T'));
  PlayHand(door);
  figures.listMs.push_back(OpenList(door, 'N'));
  EndCall(door);
}

// The machine's processor time so far, busy and all, in the kernel's ticks (/proc/stat).
struct MachineTicks {
  long long busy = 0, all = 0;
};
MachineTicks ReadMachineTicks() {
  std::ifstream stat("/proc/stat");
  std::string cpu;
  stat >> cpu;
  MachineTicks ticks;
  long long value = 0;
  for (int field = 0; field < 8 && stat >> value; ++field) {
    ticks.all += value;
    if (field != 3 && field != 4) ticks.busy += value;  // idle and iowait are not busy
  }
  return ticks;
}

struct RunFigures {
  int nodes = 0;
  double callsPerSecond = 0;
  int failedCalls = 0;
  double machineBusy = 0;  // the share of all processors' time, bench and doors and the rest
  std::vector<double> listMs, lockWaitMs;
};

RunFigures RunNodes(int nodes, int seconds) {
  SharedBbs bbs(nodes);
  setenv("KESTRINE_LOCK_TIMES", bbs.lockTimes().c_str(), 1);
  std::vector<NodeFigures> figures(static_cast<std::size_t>(nodes));
  std::atomic<bool> failed{false};
  SteadyClock::time_point deadline;
  // Every node signs its caller on as new first; the timed calls start together after that.
  std::barrier ready(nodes + 1);
  std::barrier started(nodes + 1);
  std::mutex errorMutex;
  std::string error;
  std::vector<std::thread> threads;
  for (int k = 0; k < nodes; ++k) {
    threads.emplace_back([&, k] {
      NodeFigures& mine = figures[static_cast<std::size_t>(k)];
      try {
        NodeFigures warmUp;
        Call(bbs.node(k), true, warmUp);
      } catch (const std::exception& e) {
        std::lock_guard<std::mutex> guard(errorMutex);
        error = e.what();
        failed = true;
      }
      ready.arrive_and_wait();
      started.arrive_and_wait();
      while (!failed && SteadyClock::now() < deadline) {
        NodeFigures call;
        try {
          Call(bbs.node(k), false, call);
        } catch (const std::exception&) {
          // A screen that did not come in time (the files busy all the wait, say): counted, and
          // the node calls again.
          ++mine.failedCalls;
          continue;
        }
        if (SteadyClock::now() > deadline) break;  // ended after the time: not counted
        ++mine.calls;
        mine.listMs.insert(mine.listMs.end(), call.listMs.begin(), call.listMs.end());
      }
    });
  }
  ready.arrive_and_wait();
  fs::remove(bbs.lockTimes());
  deadline = SteadyClock::now() + std::chrono::seconds(seconds);
  const MachineTicks before = ReadMachineTicks();
  started.arrive_and_wait();
  for (std::thread& thread : threads) thread.join();
  const MachineTicks after = ReadMachineTicks();
  unsetenv("KESTRINE_LOCK_TIMES");
  if (failed) throw std::runtime_error("node count " + std::to_string(nodes) + ": " + error);

  RunFigures run;
  run.nodes = nodes;
  run.machineBusy = static_cast<double>(after.busy - before.busy) / static_cast<double>(std::max(1LL, after.all - before.all));
  int calls = 0;
  for (const NodeFigures& node : figures) {
    calls += node.calls;
    run.failedCalls += node.failedCalls;
    run.listMs.insert(run.listMs.end(), node.listMs.begin(), node.listMs.end());
  }
  run.callsPerSecond = calls / static_cast<double>(seconds);
  std::ifstream waits(bbs.lockTimes());
  for (long long micros = 0; waits >> micros;) run.lockWaitMs.push_back(static_cast<double>(micros) / 1000);
  return run;
}

void PrintMachine(int seconds) {
  utsname names{};
  uname(&names);
  double load[3] = {0, 0, 0};
  getloadavg(load, 3);
  std::printf("machine: %u processors, kernel %s; data in %s; load average %.2f\n",
              std::thread::hardware_concurrency(), names.release, bench::DataDirBase().c_str(), load[0]);
  std::printf("%d players, %d s of calls for each node count; a call: sign on, Your Stats, Top Winners, a hand,"
              " Near Ranks, quit\n\n",
              kPlayers, seconds);
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  try {
    PrintMachine(seconds);
    std::printf("  nodes  calls/s  x one node  of N x one  list p50 ms  list p99 ms  lock waits  wait p50 ms"
                "  wait p99 ms  wait max ms  machine busy  failed calls\n");
    double one = 0;
    for (int nodes : kNodeCounts) {
      const RunFigures run = RunNodes(nodes, seconds);
      if (nodes == 1) one = run.callsPerSecond;
      const double times = one > 0 ? run.callsPerSecond / one : 0;
      std::printf("  %5d  %7.2f  %9.2fx  %8.0f%%  %11s  %11s  %10zu  %11s  %11s  %11s  %11.0f%%  %12d\n", nodes, run.callsPerSecond,
                  times, 100 * times / nodes, Fixed(Percentile(run.listMs, 0.5), 2).c_str(),
                  Fixed(Percentile(run.listMs, 0.99), 2).c_str(), run.lockWaitMs.size(),
                  Fixed(Percentile(run.lockWaitMs, 0.5), 3).c_str(), Fixed(Percentile(run.lockWaitMs, 0.99), 3).c_str(),
                  Fixed(Percentile(run.lockWaitMs, 1.0), 1).c_str(), 100 * run.machineBusy, run.failedCalls);
      std::fflush(stdout);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "nodes_bench: %s\n", e.what());
    return 1;
  }
  return 0;
}
