// Every input kept for a fuzz target, its seeds and the inputs that once broke it, run through
// the target's property check with g++ and no fuzzer, so that a fault once fixed stays fixed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/targets.h"

namespace kestrine::fuzz {

// Found by the tests' printer beside FuzzTarget, so that a test names its target.
void PrintTo(const FuzzTarget& target, std::ostream* out) { *out << target.name; }

namespace {

namespace fs = std::filesystem;

const fs::path kFuzzDir = fs::path(KESTRINE_SOURCE_DIR) / "fuzz";

// The files of a folder in name order; none when there is no such folder.
std::vector<fs::path> FilesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Replay(const FuzzTarget& target, const fs::path& file) {
  const std::string bytes = ReadBytes(file);
  try {
    target.check(Input(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  } catch (const PropertyBroken& broken) {
    ADD_FAILURE() << file.string() << ": " << broken.what();
  } catch (const std::exception& thrown) {
    ADD_FAILURE() << file.string() << ": threw " << thrown.what();
  }
}

class FuzzReplayTest : public ::testing::TestWithParam<FuzzTarget> {};

TEST_P(FuzzReplayTest, EverySeedKeepsTheProperty) {
  const std::vector<fs::path> seeds = FilesIn(kFuzzDir / "corpus" / GetParam().name);
  ASSERT_FALSE(seeds.empty()) << "no seeds for " << GetParam().name;
  for (const fs::path& seed : seeds) Replay(GetParam(), seed);
}

// "player_file" as "PlayerFile".
std::string TestName(const ::testing::TestParamInfo<FuzzTarget>& info) {
  std::string name;
  bool upper = true;
  for (char c : info.param.name) {
    if (c == '_') {
      upper = true;
    } else {
      name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
      upper = false;
    }
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplayTest, ::testing::ValuesIn(kFuzzTargets), TestName);

// The targets with inputs that once broke them, kept in fuzz/regressions/<name>/ (make fuzz
// puts them there). Only these are replayed: a folder of none would pass whatever the target
// did. One listed whose folder is empty has lost the very inputs it is listed for.
constexpr std::string_view kTargetsWithKeptInputs[] = {"key_decoder"};

std::vector<FuzzTarget> TargetsWithKeptInputs() {
  std::vector<FuzzTarget> targets;
  for (const FuzzTarget& target : kFuzzTargets) {
    if (std::find(std::begin(kTargetsWithKeptInputs), std::end(kTargetsWithKeptInputs), target.name) !=
        std::end(kTargetsWithKeptInputs)) {
      targets.push_back(target);
    }
  }
  return targets;
}

class FuzzRegressionTest : public ::testing::TestWithParam<FuzzTarget> {};

TEST_P(FuzzRegressionTest, EveryInputThatOnceBrokeItKeepsTheProperty) {
  const fs::path folder = kFuzzDir / "regressions" / GetParam().name;
  const std::vector<fs::path> inputs = FilesIn(folder);
  ASSERT_FALSE(inputs.empty()) << folder.string() << " holds no input, yet " << GetParam().name
                               << " is listed as a target with kept inputs";
  for (const fs::path& input : inputs) Replay(GetParam(), input);
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzRegressionTest, ::testing::ValuesIn(TargetsWithKeptInputs()), TestName);

// An input make fuzz has just kept, for a target not listed above, would never be replayed.
TEST(FuzzTargets, EveryFolderOfKeptInputsIsReplayed) {
  std::vector<std::string> holding;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(kFuzzDir / "regressions", error)) {
    if (entry.is_directory() && !FilesIn(entry.path()).empty()) holding.push_back(entry.path().filename().string());
  }
  std::sort(holding.begin(), holding.end());
  std::vector<std::string> listed(std::begin(kTargetsWithKeptInputs), std::end(kTargetsWithKeptInputs));
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(holding, listed) << "kTargetsWithKeptInputs lists the targets whose fuzz/regressions/ folder holds inputs";
  EXPECT_EQ(TargetsWithKeptInputs().size(), listed.size()) << "a listed name is no fuzz target";
}

// A target file missing from the table would be fuzzed but never replayed.
TEST(FuzzTargets, EveryTargetFileIsReplayed) {
  std::vector<std::string> files;
  for (const fs::path& file : FilesIn(kFuzzDir)) {
    if (file.extension() == ".cpp") files.push_back(file.stem().string());
  }
  std::vector<std::string> replayed;
  for (const FuzzTarget& target : kFuzzTargets) replayed.emplace_back(target.name);
  std::sort(replayed.begin(), replayed.end());
  EXPECT_EQ(files, replayed);
}

}  // namespace
}  // namespace kestrine::fuzz
