/*
 * Runs a randomised test body once per seed and keeps score from GoogleTest's own failure records.
 * RunTrials gives each trial a generator of its own and brackets it with the tally's Begin and
 * End; the tally compares the failure counts on either side, and prints its figures when it is
 * destroyed.
 */
#include "tests/faults/fault_trials.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>

#include <gtest/gtest.h>

namespace kestrine::testing {

int TrialCount(int quick, int atLength) {
#ifdef KESTRINE_LONG_TRIALS
  (void)quick;
  return atLength;
#else
  (void)atLength;
  return quick;
#endif
}

std::vector<uint32_t> TrialSeeds(uint32_t firstSeed, int count) {
  // An empty value counts as unset. KESTRINE_SEED=4007 gives {4007}, whatever firstSeed and count
  // are.
  if (const char* chosen = std::getenv("KESTRINE_SEED"); chosen != nullptr && *chosen != '\0') {
    return {static_cast<uint32_t>(std::strtoul(chosen, nullptr, 10))};
  }
  std::vector<uint32_t> seeds;
  for (int trial = 0; trial < count; ++trial) seeds.push_back(firstSeed + static_cast<uint32_t>(trial));
  return seeds;
}

int Draw(std::mt19937& random, int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

TrialTally::TrialTally(std::string what) : what_(std::move(what)), start_(std::chrono::steady_clock::now()) {}

namespace {

// Needs a running test: outside one, current_test_info() is null. Fatal and non-fatal failures
// both count.
int FailuresSoFar() {
  const ::testing::TestResult* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
  int failures = 0;
  for (int part = 0; part < result->total_part_count(); ++part) {
    if (result->GetTestPartResult(part).failed()) ++failures;
  }
  return failures;
}

}  // namespace

void TrialTally::Begin() { failuresBefore_ = FailuresSoFar(); }

void TrialTally::End(std::string_view outcome) {
  ++trials_;
  if (FailuresSoFar() == failuresBefore_) ++held_;
  for (auto& [name, count] : outcomes_) {
    if (name == outcome) {
      ++count;
      return;
    }
  }
  outcomes_.emplace_back(outcome, 1);
}

TrialTally::~TrialTally() {
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  std::ostringstream line;
  line << what_ << ": " << held_ << "/" << trials_ << " trials held";
  // The first outcome opens the bracket and the rest follow a comma: "x: 3/4 trials held (quit 3,
  // failed 1) in 0.2 s".
  const char* separator = " (";
  for (const auto& [name, count] : outcomes_) {
    line << separator << name << " " << count;
    separator = ", ";
  }
  if (!outcomes_.empty()) line << ")";
  char time[32];
  std::snprintf(time, sizeof time, " in %.1f s", seconds);
  line << time;
  std::cout << line.str() << std::endl;
}

void RunTrials(std::string what, uint32_t firstSeed, int quick, int atLength,
               const std::function<void(std::mt19937& random, std::string& outcome)>& trial) {
  TrialTally tally(std::move(what));
  for (uint32_t seed : TrialSeeds(firstSeed, TrialCount(quick, atLength))) {
    SCOPED_TRACE("seed " + std::to_string(seed) + " (replay with KESTRINE_SEED=" + std::to_string(seed) + ")");
    tally.Begin();
    std::mt19937 random(seed);
    // Stands when a failed ASSERT leaves the trial before it names an outcome.
    std::string outcome = "failed";
    trial(random, outcome);
    tally.End(outcome);
    // A failed ASSERT returns only from the trial itself, so the loop must stop here. End has
    // already counted that trial; non-fatal failures let the next seed run.
    if (::testing::Test::HasFatalFailure()) return;
  }
}

}  // namespace kestrine::testing
