// The work the door does between key waits: sorting a full player table, opening a list at
// the most players, classifying hands and formatting money.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "common/fallback_log.h"
#include "common/file_replace.h"
#include "common/money_text.h"
#include "common/system_clock.h"
#include "common/system_file_system.h"
#include "door/core/call_state.h"
#include "door/core/save_progress.h"
#include "door/players/player_file.h"
#include "door/players/player_stats.h"
#include "door/players/player_table.h"
#include "door/players/ranking.h"
#include "door/poker/hand_class.h"
#include "door/screens/stats_screens.h"
#include "door/terminal/com_port.h"
#include "door/terminal/console.h"
#include "door/terminal/terminal.h"

namespace {

using namespace kestrine;

players::PlayerTable FullTable() {
  // The fixed seed gives the same banks in every run, so timings can be compared.
  std::mt19937 random(7);
  std::uniform_real_distribution<double> bank(10, 1'000'000);
  std::vector<players::PlayerRecord> records;
  for (int i = 1; i <= players::kMaxPlayers; ++i) {
    players::PlayerRecord record;
    record.number = static_cast<int16_t>(i);
    std::string name = "Player " + std::to_string(i);
    // Names are filled with zero bytes to 36 characters before they are stored.
    name.resize(36, '\0');
    record.name.Assign(name);
    record.bank = Real48::FromDouble(bank(random));
    record.handsPlayed = static_cast<uint16_t>(1 + i % 400);
    // Hands won stay below hands played for every i: 399 gives 199 of 400, and 200 gives 0 of 201.
    record.handsWon = static_cast<uint16_t>(i % 200);
    records.push_back(record);
  }
  return players::PlayerTable(std::move(records));
}

void BM_RankFullTableByBank(benchmark::State& state) {
  players::PlayerTable shuffled = FullTable();
  // A copy of the name and not a reference, since ranking is handed the table to reorder.
  std::string name = shuffled.At(1).name.Text();
  for (auto _ : state) {
    state.PauseTiming();
    // Each pass ranks a fresh unsorted copy; without it, later passes would time an already sorted
    // table. The copying itself is kept out of the time.
    players::PlayerTable table = shuffled;
    state.ResumeTiming();
    players::RankPlayers(table, name, players::RankKey::ByBank);
    benchmark::DoNotOptimize(table.currentIndex);
  }
}
BENCHMARK(BM_RankFullTableByBank);

void BM_RankSortedTableByWinningAverage(benchmark::State& state) {
  players::PlayerTable table = FullTable();
  std::string name = table.At(1).name.Text();
  players::RankPlayers(table, name, players::RankKey::ByBank);
  for (auto _ : state) {
    players::RankPlayers(table, name, players::RankKey::ByWinningAverage);
    // Ranking by bank again restores the starting order for the next pass, so the reported time
    // covers two rankings.
    players::RankPlayers(table, name, players::RankKey::ByBank);
    benchmark::DoNotOptimize(table.currentIndex);
  }
}
BENCHMARK(BM_RankSortedTableByWinningAverage);

// ---- A list opened at the most players ----

// A caller's line that takes everything at once and always has Enter waiting, as a caller
// keying as fast as the screens come: no wait of the door ever waits.
class EnterAlwaysLine : public terminal::LineDevice {
 public:
  bool Open(int, unsigned) override { return true; }
  void Close() override {}
  std::size_t Read(uint8_t* buffer, std::size_t capacity) override {
    if (capacity == 0) return 0;
    buffer[0] = '\r';
    return 1;
  }
  std::size_t Write(const uint8_t*, std::size_t count) override { return count; }
  std::size_t OutputPending() override { return 0; }
  bool CarrierDetect() override { return true; }
  bool ClearToSend() override { return true; }
  bool HungUp() override { return false; }
  int PollFd() const override { return -1; }
};

class NoWaits : public terminal::Waiter {
 public:
  void Wait(unsigned, int) override {}
};

class NoLocalKeys : public terminal::Keyboard {
 public:
  bool KeyWaiting() override { return false; }
  uint8_t ReadKey() override { return 0; }
  void Flush() override {}
};

// A call signed on in a BBS directory of its own (in /dev/shm where it can be written: the
// disk's own time is not the door's) with a full player file, the caller the first player.
class ListCall {
 public:
  ListCall()
      : dir_(MakeDirectory()),
        console_(keys_, clock_, waiter_, nullptr),
        port_(line_, clock_, waiter_),
        terminal_(console_, port_, clock_, waiter_),
        state_(terminal_, files_, dir_, fallback_) {
    port_.AllocateQueues(1000, 1000);
    if (!port_.OpenPort(1, 38400)) throw std::runtime_error("the bench's line did not open");
    records_ = FullTable().players();
    if (!WriteFile(records_)) throw std::runtime_error("the bench's player file could not be written");
    // As the start of a call reads it: the look, then the table from the bytes.
    if (!state_.playerFile.LookAgain(files_, dir_).ok()) throw std::runtime_error("the bench's player file could not be read");
    state_.players = players::DecodePlayerFile(state_.playerFile.bytes());
    state_.playersAsRead = state_.players.players();
    state_.callerKey = records_.front().name.Text();
    players::RankPlayers(state_.players, state_.callerKey, players::RankKey::ByBank);
    players::AppendEndOfList(state_.players);
    state_.callerNumber = state_.Caller().number;
    state_.dailyLimit = 30;
  }
  ~ListCall() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  core::CallState& state() { return state_; }
  terminal::Terminal& terminal() { return terminal_; }

  // Another node's save: one other player's bank changes.
  void AnotherNodeSaves() {
    players::PlayerRecord& other = records_[1 + saves_++ % (records_.size() - 1)];
    other.bank = other.bank + Real48::FromDouble(1);
    if (!WriteFile(records_)) throw std::runtime_error("the bench's player file could not be written");
  }
  // Another node's save that changed nothing: a new file with the same bytes.
  void AnotherNodeSavesTheSame() {
    if (!WriteFile(records_)) throw std::runtime_error("the bench's player file could not be written");
  }
  // The file's times are old enough to be trusted, and the call has looked since: the lists
  // that follow need only its status.
  void LetTheFileAge() {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    core::ReadPlayersAgain(state_);
  }

 private:
  static std::filesystem::path MakeDirectory() {
    const std::filesystem::path base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::string name = (base / "kestrine-list-XXXXXX").string();
    if (mkdtemp(name.data()) == nullptr) throw std::runtime_error("no directory for the bench");
    return name;
  }
  bool WriteFile(const std::vector<players::PlayerRecord>& records) {
    return ReplaceFileContents(files_, dir_ / "KESTUSER.DAT", players::EncodePlayerFile(players::PlayerTable(records)))
        .ok();
  }

  std::filesystem::path dir_;
  SystemFileSystem files_;
  SystemClock clock_;
  NoWaits waiter_;
  NoLocalKeys keys_;
  EnterAlwaysLine line_;
  NoFallbackLog fallback_;
  terminal::LocalConsole console_;
  terminal::ComPort port_;
  terminal::Terminal terminal_;
  core::CallState state_;
  std::vector<players::PlayerRecord> records_;
  std::size_t saves_ = 0;
};

// The file as the call last read it: the lists need nothing new from it.
void BM_OpenListUnchanged(benchmark::State& state,
                          void (*show)(terminal::Terminal&, const players::PlayerTable&)) {
  ListCall call;
  call.LetTheFileAge();
  for (auto _ : state) {
    core::ReadPlayersAgain(call.state());
    show(call.terminal(), call.state().players);
  }
}
BENCHMARK_CAPTURE(BM_OpenListUnchanged, NearRanks, &screens::ShowNearRanks);
BENCHMARK_CAPTURE(BM_OpenListUnchanged, TopWinners, &screens::ShowTopWinners);

void BM_OpenYourStatsUnchanged(benchmark::State& state) {
  ListCall call;
  call.LetTheFileAge();
  core::CallState& s = call.state();
  for (auto _ : state) {
    core::ReadPlayersAgain(s);
    screens::ShowYourStats(call.terminal(), players::StatsOf(s.players, s.players.currentIndex, s.config.startingMoney,
                                                             s.settings.averageMinHands));
  }
}
BENCHMARK(BM_OpenYourStatsUnchanged);

// Another node saved since the last list: the file is read, and merged when its bytes changed.
void BM_OpenNearRanksAfterASave(benchmark::State& state, void (ListCall::*save)()) {
  ListCall call;
  for (auto _ : state) {
    state.PauseTiming();
    (call.*save)();
    state.ResumeTiming();
    core::ReadPlayersAgain(call.state());
    screens::ShowNearRanks(call.terminal(), call.state().players);
  }
}
BENCHMARK_CAPTURE(BM_OpenNearRanksAfterASave, OfTheSameBytes, &ListCall::AnotherNodeSavesTheSame);
BENCHMARK_CAPTURE(BM_OpenNearRanksAfterASave, OfAnotherBank, &ListCall::AnotherNodeSaves);

void BM_ClassifyHand(benchmark::State& state) {
  std::mt19937 random(11);
  // The hands are drawn before the timed loop, so neither the random numbers nor DecodeCard is
  // measured.
  std::vector<poker::Hand> hands(1024);
  for (poker::Hand& hand : hands) {
    for (int p = 1; p <= 5; ++p) {
      hand.Set(p, poker::DecodeCard(static_cast<poker::Card>(1 + random() % 52)));
    }
  }
  std::size_t i = 0;
  for (auto _ : state) {
    // The index wraps round the 1024 hands, so the passes vary their input and do not repeat one
    // hand.
    benchmark::DoNotOptimize(poker::ClassifyHand(hands[i++ % hands.size()]));
  }
}
BENCHMARK(BM_ClassifyHand);

void BM_MoneyText(benchmark::State& state) {
  Real48 amount = Real48::FromDouble(1234567.891);
  // DoNotOptimize keeps the compiler from dropping a call whose result nobody uses.
  for (auto _ : state) benchmark::DoNotOptimize(MoneyText(amount, 14));
}
BENCHMARK(BM_MoneyText);

}  // namespace
