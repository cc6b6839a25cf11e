// The settings file the template ships, read as the door reads it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/settings.h"
#include "tests/support/real_files.h"

namespace kestrine {
namespace {

const std::filesystem::path kSource = KESTRINE_SOURCE_DIR;

// The template is what `make play` and a new door directory start with: each key at the
// value that closes a way for a caller to undo a result or be shut out.
TEST(ShippedSettings, TheTemplateSetsEveryKeyToItsFairValueWithoutAProblem) {
  const SettingsRead read = ReadSettings(testing::RealFiles(), kSource / "sample");
  ASSERT_TRUE(read.present);
  EXPECT_TRUE(read.problems.empty()) << read.problems.front();
  for (std::size_t i = 0; i < SettingKeys().size(); ++i) {
    EXPECT_EQ(read.given[i], std::string(SettingKeys()[i].fairValue)) << SettingKeys()[i].name;
  }
}

}  // namespace
}  // namespace kestrine
