// What the caller's keys cost: a whole hand with its keys on a simulated serial port, timed
// against the line's own time for what went both ways, and the time from a key to the last
// byte of its answer over many keys on a pseudo-terminal.
// Usage: keys_bench [keys]   (10000 keys of each kind unless given; about a minute and a half)
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/door_on_pty.h"
#include "bench/figures.h"
#include "bench/simulated_uart.h"
#include "common/door_config.h"
#include "common/system_file_system.h"
#include "common/system_log.h"
#include "door/core/start_up.h"
#include "door/screens/hold_step.h"

namespace {

using namespace kestrine;
using bench::Fixed;
using bench::MsBetween;
using bench::PromptAnswer;
using bench::SteadyClock;
using bench::Table;

constexpr int kFastHandRuns = 5;
constexpr int kSlowHandRuns = 3;
// A run that has not ended by then is stuck at a prompt the caller never saw.
constexpr unsigned kRunLimitSeconds = 240;

// ---- A whole hand with its keys on a simulated serial port ----

// The hand's answers after sign-on: D at the main menu, space on the first card's marker,
// Enter for the draw, Enter at the result; the hand ends at the main menu again, and the
// call with a quit.
struct HandScript {
  std::vector<PromptAnswer> answers;
  std::size_t dealAnswer = 0;  // the main menu's D
  std::size_t endAnswer = 0;   // the main menu after the hand
  int keys = 0;                // the keys from D to that main menu
};

HandScript WholeHandScript() {
  HandScript script;
  script.answers = bench::SignOnAnswers(true);
  script.dealAnswer = script.answers.size() - 1;
  script.answers.back().keys = "D";
  const std::vector<PromptAnswer> hand = {
      {std::string(screens::HoldMarker(screens::HoldMark::Hold, true)), " "},
      {std::string(screens::HoldMarker(screens::HoldMark::Drop, true)), "\r"},
      {"Press Enter to Continue", "\r"},
      {std::string(bench::kMainMenuShown), "Q"},
  };
  script.answers.insert(script.answers.end(), hand.begin(), hand.end());
  script.endAnswer = script.answers.size() - 1;
  for (std::size_t i = script.dealAnswer; i < script.endAnswer; ++i) {
    script.keys += static_cast<int>(script.answers[i].keys.size());
  }
  script.answers.push_back({"Are you sure (Y,N)?", "Y\r"});
  return script;
}

struct KeyedHand {
  double elapsedMs = 0;  // from D going on the wire to the main menu's arrival after the hand
  double doorBytes = 0;  // what the door sent meanwhile
  double lineMs = 0;     // the wire's own time for those bytes and the caller's keys
};

// One call in a process of its own (the door's signal handlers and statics stay its own),
// its figures handed back through a pipe.
[[noreturn]] void CallInChild(const HandScript& script, const bench::BbsDir& dir, unsigned speed,
                              std::size_t fifo, int out) {
  bench::SimulatedUart uart(fifo);
  uart.SetCaller(script.answers);
  bench::SteadyBenchClock clock;
  bench::UartWaiter waiter(uart);
  bench::NoKeys keys;
  SystemFileSystem files;
  SystemLog log(false);
  Result<DoorConfig> config = ReadDoorConfig(files, dir.path());
  core::DoorMachine machine{clock, waiter, keys, nullptr, uart, files, log, dir.path(), config};
  core::RunDoor(machine, {"-C"});
  KeyedHand hand;
  const auto& arrivals = uart.arrivals();
  if (arrivals.size() <= script.endAnswer) _exit(2);
  const bench::SimulatedUart::Arrival& deal = arrivals[script.dealAnswer];
  const bench::SimulatedUart::Arrival& end = arrivals[script.endAnswer];
  hand.elapsedMs = MsBetween(deal.at, end.at);
  hand.doorBytes = static_cast<double>(end.end - deal.end);
  hand.lineMs = (hand.doorBytes + script.keys) * 10.0 * 1000.0 / speed;
  if (write(out, &hand, sizeof hand) != static_cast<ssize_t>(sizeof hand)) _exit(3);
  _exit(0);
}

struct Child {
  pid_t pid = -1;
  int in = -1;
};

Child StartCall(const HandScript& script, const bench::BbsDir& dir, unsigned speed, std::size_t fifo) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) throw std::runtime_error("no pipe");
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    close(pipeFds[0]);
    alarm(kRunLimitSeconds);
    CallInChild(script, dir, speed, fifo, pipeFds[1]);
  }
  close(pipeFds[1]);
  return {pid, pipeFds[0]};
}

KeyedHand FinishCall(const Child& child) {
  KeyedHand hand;
  const ssize_t got = read(child.in, &hand, sizeof hand);
  close(child.in);
  int status = 0;
  waitpid(child.pid, &status, 0);
  if (got != static_cast<ssize_t>(sizeof hand)) {
    throw std::runtime_error("a call on the simulated port did not reach the end of its hand (status " +
                             std::to_string(status) + ")");
  }
  return hand;
}

void KeyedHandFigures() {
  struct Setting {
    unsigned speed;
    std::size_t fifo;
    int runs;
  };
  const Setting settings[] = {{2400, 1, kSlowHandRuns}, {2400, 16, kSlowHandRuns},
                              {38400, 1, kFastHandRuns}, {38400, 16, kFastHandRuns}};
  const HandScript script = WholeHandScript();
  // Every call at once: each mostly sleeps on its simulated line, and the sign-on alone
  // takes half a minute of line time at 2400 bit/s.
  std::vector<std::unique_ptr<bench::BbsDir>> dirs;
  std::vector<std::vector<Child>> children(std::size(settings));
  for (std::size_t s = 0; s < std::size(settings); ++s) {
    for (int run = 0; run < settings[s].runs; ++run) {
      dirs.push_back(std::make_unique<bench::BbsDir>("keyed-" + std::to_string(settings[s].speed) + "-" +
                                                     std::to_string(settings[s].fifo) + "-" + std::to_string(run)));
      dirs.back()->Write("DORINFO1.DEF", "KESTRINE SAMPLE BBS\r\nSAMPLE\r\nSYSOP\r\nCOM1\r\n" +
                                             std::to_string(settings[s].speed) +
                                             " BAUD,N,8,1\r\n0\r\nLOCAL\r\nPLAYER\r\nANYTOWN, EARTH\r\n1\r\n100\r\n60\r\n");
      children[s].push_back(StartCall(script, *dirs.back(), settings[s].speed, settings[s].fifo));
    }
  }
  Table table{"1. A whole hand with its keys on a simulated UART (D, space, Enter, Enter), each key sent once "
              "its prompt arrived",
              {"", "bytes", "keys", "elapsed ms", "line ms", "ratio", "worst ratio"},
              {}};
  for (std::size_t s = 0; s < std::size(settings); ++s) {
    std::vector<double> ms, lineMs, bytes, ratios;
    for (const Child& child : children[s]) {
      const KeyedHand hand = FinishCall(child);
      ms.push_back(hand.elapsedMs);
      lineMs.push_back(hand.lineMs);
      bytes.push_back(hand.doorBytes);
      ratios.push_back(hand.elapsedMs / hand.lineMs);
    }
    // A run whose hand took a minute's turn of the watch sent its minutes too.
    const double fewest = bench::Percentile(bytes, 0), most = bench::Percentile(bytes, 1.0);
    table.rows.push_back({std::to_string(settings[s].speed) + " bit/s, " +
                              (settings[s].fifo == 1 ? "no FIFO" : "16-byte FIFO"),
                          fewest == most ? Fixed(most, 0) : Fixed(fewest, 0) + "-" + Fixed(most, 0),
                          std::to_string(script.keys), Fixed(bench::Median(ms), 1), Fixed(bench::Median(lineMs), 1),
                          bench::Ratio(bench::Median(ratios)), bench::Ratio(bench::Percentile(ratios, 1.0))});
  }
  table.Print();
}

// ---- Key to screen on a pseudo-terminal ----

struct Key {
  double ms = 0;     // from the key's write to the last byte of its answer
  int64_t runs = 0;  // the door's time slices meanwhile
  bool withWatch = false;  // the answer came with the watch's drawing
};

// Two keys in turn, each answered by a small redraw of its own, each key sent the moment the
// previous answer has arrived. An answer's bytes are learnt from the first two presses of its
// key (each read until the line is quiet; the shorter, should the watch have drawn with one);
// a later answer that differs came with the watch's drawing and is read to its quiet end.
std::vector<Key> AnswerKeys(bench::DoorOnPty& door, const std::string (&keys)[2], int count) {
  constexpr int kLearning = 4;
  std::string answers[2];
  std::vector<Key> timed;
  for (int i = 0; i < count + kLearning; ++i) {
    std::string& known = answers[i % 2];
    const bool learning = i < kLearning;
    const std::size_t before = door.received().size();
    const int64_t runsBefore = door.Runs();
    const SteadyClock::time_point sent = SteadyClock::now();
    door.Send(keys[i % 2]);
    const bench::Burst burst = door.ReadScreen(sent, learning ? 0 : known.size(), learning ? 300 : 2000);
    const std::string answer = door.received().substr(before);
    if (learning) {
      if (answer.empty()) throw std::runtime_error("a key's answer did not come");
      if (known.empty() || answer.size() < known.size()) known = answer;
      continue;
    }
    if (answer == known) {
      timed.push_back({burst.ms, door.Runs() - runsBefore, false});
      continue;
    }
    const bench::Burst rest = door.ReadScreen(sent, 0, 300);
    timed.push_back({rest.bytes > 0 ? rest.ms : burst.ms, door.Runs() - runsBefore, true});
  }
  return timed;
}

// A key the door answers in its usual number of time slices had the door to itself; one that
// took more shared them with another wake-up (the watch's turn, due every second of the call
// and mostly drawing nothing, or the machine putting the door off), and one whose answer came
// with the minutes left was the watch's turn at a new minute: both are set apart.
std::vector<std::string> KeyRow(const std::string& name, const std::vector<Key>& keys) {
  std::vector<double> all, alone, shared;
  std::vector<double> runs;
  for (const Key& key : keys) runs.push_back(static_cast<double>(key.runs));
  const double usual = bench::Percentile(runs, 0.5);
  for (const Key& key : keys) {
    all.push_back(key.ms);
    (static_cast<double>(key.runs) <= usual && !key.withWatch ? alone : shared).push_back(key.ms);
  }
  return {name,
          std::to_string(all.size()),
          Fixed(bench::Percentile(all, 0.5), 3),
          Fixed(bench::Percentile(all, 0.99), 3),
          Fixed(bench::Percentile(all, 1.0), 3),
          Fixed(usual, 0),
          Fixed(bench::Percentile(alone, 1.0), 3),
          std::to_string(shared.size()),
          shared.empty() ? "-" : Fixed(bench::Percentile(shared, 1.0), 3)};
}

void KeyLatencyFigures(int count) {
  bench::BbsDir dir("keys");
  bench::DoorOnPty door({dir.path(), false});
  if (!bench::SignOnToMainMenu(door, true)) throw std::runtime_error("the door did not reach its main menu");
  door.Drain(100);
  // The main menu's light bar, right and back: an arrow, and the purge of what follows it.
  const std::vector<Key> lightBar = AnswerKeys(door, {"\x1b[C", "\x1b[D"}, count);
  door.Send("D");
  if (!door.ReadUntil(screens::HoldMarker(screens::HoldMark::Hold, true))) {
    throw std::runtime_error("the hold step did not come");
  }
  door.Drain(100);
  // Space flips the marker under the hold cursor.
  const std::vector<Key> holds = AnswerKeys(door, {" ", " "}, count);

  Table table{"2. Key to screen over a pty, " + std::to_string(count) +
                  " keys each, every key sent the moment the previous answer arrived",
              {"", "keys", "p50 ms", "p99 ms", "max ms", "usual runs", "their max ms", "set apart",
               "their max ms"},
              {}};
  table.rows.push_back(KeyRow("light bar (right/left arrow)", lightBar));
  table.rows.push_back(KeyRow("hold toggle (space)", holds));
  table.Print();
}

}  // namespace

int main(int argc, char** argv) {
  const int keys = argc > 1 ? std::atoi(argv[1]) : 10000;
  try {
    bench::PrintMachine();
    std::printf("medians of %d/%d hands (38400/2400 bit/s)\n", kFastHandRuns, kSlowHandRuns);
    KeyedHandFigures();
    KeyLatencyFigures(keys);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "keys_bench: %s\n", e.what());
    return 1;
  }
  return 0;
}
