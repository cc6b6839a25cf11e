// The work the door does between key waits: sorting a full player table, classifying hands
// and formatting money.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "door/players/player_table.h"
#include "door/players/ranking.h"
#include "door/poker/hand_class.h"
#include "common/money_text.h"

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
