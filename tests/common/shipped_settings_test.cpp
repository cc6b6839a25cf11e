// The settings file the template ships, read as the door reads it, and the documents that
// describe its keys: a key added to the table must be added to them too.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/file_io.h"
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

std::string Document(const std::string& name) {
  const Result<std::string> text = ReadFileBytes(testing::RealFiles(), kSource / "docs" / name);
  EXPECT_TRUE(text.ok()) << text.status().Text();
  return text.ok() ? *text : "";
}

std::string Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? "" : std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// The guide's table of keys: | `Key` | values | `default` | `template's` | what it sets |
TEST(ShippedSettings, EveryKeyIsARowOfTheGuidesTableWithItsDefaultAndTemplateValue) {
  const std::string guide = Document("guide.md");
  for (const SettingKey& key : SettingKeys()) {
    SCOPED_TRACE(key.name);
    const std::size_t row = guide.find("\n| `" + std::string(key.name) + "` |");
    ASSERT_NE(row, std::string::npos) << "no row for the key in the guide's table";
    const std::string line = guide.substr(row + 1, guide.find('\n', row + 1) - row - 1);
    std::vector<std::string> cells;
    for (std::size_t at = 1; at < line.size();) {
      const std::size_t bar = line.find('|', at);
      cells.push_back(Trimmed(std::string_view(line).substr(at, bar - at)));
      at = bar + 1;
    }
    ASSERT_EQ(cells.size(), 5u) << line;
    EXPECT_EQ(cells[2], "`" + std::string(key.defaultValue) + "`") << line;
    EXPECT_EQ(cells[3], "`" + std::string(key.fairValue) + "`") << line;
  }
}

// kestrine(6)'s SETTINGS: an entry whose tag begins "Key = ", naming both values.
TEST(ShippedSettings, EveryKeyIsAnEntryOfTheDoorsManual) {
  std::string page = Document("kestrine.6");
  for (std::size_t at = page.find("\\-"); at != std::string::npos; at = page.find("\\-", at)) page.erase(at, 1);
  const std::size_t section = page.find("\n.SH SETTINGS\n");
  ASSERT_NE(section, std::string::npos);
  const std::string settings = page.substr(section, page.find("\n.SH ", section + 1) - section);
  for (const SettingKey& key : SettingKeys()) {
    SCOPED_TRACE(key.name);
    std::size_t entry = std::string::npos;
    for (const char* macro : {".B \"", ".BR \"", ".BI \""}) {
      entry = std::min(entry, settings.find("\n.TP\n" + std::string(macro) + std::string(key.name) + " = "));
    }
    ASSERT_NE(entry, std::string::npos) << "no entry for the key in kestrine.6";
    const std::string text = settings.substr(entry, settings.find("\n.TP\n", entry + 1) - entry);
    EXPECT_NE(text.find(std::string(key.defaultValue)), std::string::npos) << text;
    EXPECT_NE(text.find(std::string(key.fairValue)), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace kestrine
