// The drop files of today's BBS packages, each in every line-end style and letter case of its
// name, found in the configuration's directory and read for the name, the minutes, the speed
// and the caller's ANSI.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "door/core/drop_file.h"
#include "tests/core/drop_samples.h"
#include "tests/support/real_files.h"
#include "tests/support/temp_dir.h"

namespace kestrine::core {
namespace {

using testing::LineEnds;

// Above any minutes a sample gives, so that a sample's own count shows (a LIMIT line holds at
// most 99, which would stand in for each of them).
constexpr int16_t kLimit = 600;

struct Sample {
  const char* name;
  std::string_view text;
  const char* fileName;  // as its BBS spells it
  DropKind kind;
  const char* callerName;
  const char* alias;
  int16_t minutes;
  uint16_t speed;
  bool ansi;
};

const Sample kSamples[] = {
    {"SynchronetDorinfo", testing::kSynchronetDorinfo, "DORINFO1.DEF", DropKind::Dorinfo, "JOHN SMITH", "", 45, 38400,
     true},
    // Speed 0 is a line with no speed of its own.
    {"WwivDorinfo", testing::kWwivDorinfo, "DORINFO1.DEF", DropKind::Dorinfo, "Jane Doe", "", 30, kStandardSpeed,
     false},
    {"EnigmaDoor32", testing::kEnigmaDoor32, "DOOR32.SYS", DropKind::Door32, "John Smith", "Nightjar", 546, 57600,
     true},
    // Split at the first blank, the name stays whole.
    {"MysticDoor32", testing::kMysticDoor32, "door32.sys", DropKind::Door32, "Jane Q Doe", "Wren", 75, 38400, true},
    {"DoorSys52", testing::kDoorSys52, "DOOR.SYS", DropKind::DoorSys, "Ann Lee", "Kite", 40, 19200, true},
    {"DoorSys31", testing::kDoorSys31, "DOOR.SYS", DropKind::DoorSys, "BOB STONE", "", 25, kStandardSpeed, false},
};

enum class NameCase { AsWritten, Swapped };

std::string InCase(std::string name, NameCase c) {
  if (c == NameCase::AsWritten) return name;
  for (char& ch : name) {
    ch = static_cast<char>(std::isupper(static_cast<unsigned char>(ch)) ? std::tolower(static_cast<unsigned char>(ch))
                                                                        : std::toupper(static_cast<unsigned char>(ch)));
  }
  return name;
}

using SampleParam = std::tuple<Sample, LineEnds, NameCase>;

class DropFileSampleTest : public ::testing::TestWithParam<SampleParam> {};

TEST_P(DropFileSampleTest, IsFoundAndReadAsItsBbsMeantIt) {
  const auto& [sample, ends, nameCase] = GetParam();
  testing::TempDir dir;
  const std::string fileName = InCase(sample.fileName, nameCase);
  dir.Write(fileName, testing::WithLineEnds(sample.text, ends));
  DoorConfig config;
  config.dropFileDir = ".";
  config.dailyLimit = kLimit;

  Result<DropFile> drop = ReadDropFile(testing::RealFiles(), config, dir.path(), std::nullopt, DropNameRule::RealName);
  ASSERT_TRUE(drop.ok()) << drop.status().Text();
  EXPECT_EQ(drop->path, dir.path() / "." / fileName);
  EXPECT_EQ(drop->kind, sample.kind);
  EXPECT_EQ(drop->callerName, sample.callerName);
  EXPECT_EQ(drop->alias, sample.alias);
  EXPECT_EQ(drop->bbsMinutes, sample.minutes);
  EXPECT_EQ(drop->speed, sample.speed);
  EXPECT_EQ(drop->ansi, sample.ansi);
}

std::string SampleName(const ::testing::TestParamInfo<SampleParam>& info) {
  const auto& [sample, ends, nameCase] = info.param;
  const char* endsName = ends == LineEnds::CrLf ? "CrLf" : ends == LineEnds::Lf ? "Lf" : "Cr";
  return std::string(sample.name) + "_" + endsName + (nameCase == NameCase::AsWritten ? "" : "_OtherCase");
}

INSTANTIATE_TEST_SUITE_P(Packages, DropFileSampleTest,
                         ::testing::Combine(::testing::ValuesIn(kSamples),
                                            ::testing::Values(LineEnds::CrLf, LineEnds::Lf, LineEnds::Cr),
                                            ::testing::Values(NameCase::AsWritten, NameCase::Swapped)),
                         SampleName);

}  // namespace
}  // namespace kestrine::core
