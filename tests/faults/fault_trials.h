#pragma once
// Randomised fault trials. Each trial draws from a generator seeded with a fixed number, which
// the test prints, so that a failure can be replayed: KESTRINE_SEED=<seed> runs that trial
// alone. The suite runs a few trials of each kind; the program labelled long runs many.
#include <chrono>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace kestrine::testing {

// The suite's count, or the long form's when this program is the long one.
int TrialCount(int quick, int atLength);

// firstSeed, firstSeed + 1, ... one a trial; only the seed in KESTRINE_SEED when it is set.
std::vector<uint32_t> TrialSeeds(uint32_t firstSeed, int count);

// A whole number from low to high, both included.
int Draw(std::mt19937& random, int low, int high);

// Counts the trials that held and the time they took, and prints one line of figures at the
// end of the test: what held, out of how many trials, the outcomes by name, and the time.
class TrialTally {
 public:
  explicit TrialTally(std::string what);
  ~TrialTally();
  TrialTally(const TrialTally&) = delete;
  TrialTally& operator=(const TrialTally&) = delete;

  // A trial begins; it held when it ends with no failure of the test since.
  void Begin();
  // The trial ended, and what happened in it (for the figures).
  void End(std::string_view outcome);

 private:
  std::string what_;
  std::chrono::steady_clock::time_point start_;
  int failuresBefore_ = 0;
  int trials_ = 0;
  int held_ = 0;
  std::vector<std::pair<std::string, int>> outcomes_;
};

// Runs a test's trials (TrialCount(quick, atLength) of them, seeds from firstSeed): each
// with a generator seeded with its seed, under a trace that names the seed, counted in a
// TrialTally named what. A trial sets outcome to what happened in it; a fatal failure in one
// ends the run.
void RunTrials(std::string what, uint32_t firstSeed, int quick, int atLength,
               const std::function<void(std::mt19937& random, std::string& outcome)>& trial);

}  // namespace kestrine::testing
