#include "bulletin/bulletins.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "bulletin/screen_files.h"
#include "tests/support/real_files.h"
#include "tests/bulletin/bulletin_fixtures.h"
#include "tests/support/small_file_system.h"
#include "tests/support/temp_dir.h"

namespace kestrine::bulletin {
namespace {

using namespace testing;
using kestrine::testing::SmallFileSystem;
using kestrine::testing::TempDir;

const std::vector<std::string> kNames = {"kestrine.ans", "kestrine.asc", "kestrine.html"};

Bulletins Small() { return DrawBulletins(SmallTable(), 10, 0, kBbsName, kWhen); }

// Yesterday's longer files are replaced whole, nothing of them is left at their ends and no
// temporary file stays behind.
TEST(WriteBulletins, ReplacesEachFileWhole) {
  TempDir dir;
  const std::string yesterday(100000, 'x');
  for (const std::string& name : kNames) dir.Write(name, yesterday);
  const Bulletins bulletins = Small();
  ASSERT_TRUE(WriteBulletins(::kestrine::testing::RealFiles(), dir.path(), bulletins).ok());
  EXPECT_EQ(dir.Read("kestrine.ans"), bulletins.ansi);
  EXPECT_EQ(dir.Read("kestrine.asc"), bulletins.ascii);
  EXPECT_EQ(dir.Read("kestrine.html"), bulletins.html);
  EXPECT_EQ(dir.Names(), kNames);
}

TEST(WriteBulletins, AMissingDirectoryIsReported) {
  TempDir dir;
  const Status error = WriteBulletins(::kestrine::testing::RealFiles(), dir / "missing", Small());
  EXPECT_EQ(error.errorNumber(), ENOENT);
  EXPECT_EQ(error.path(), dir / "missing" / "kestrine.ans");
  EXPECT_TRUE(dir.Names().empty());
}

// The first failure is the one told, and the files after it are left as they were rather than
// written beside a file that is not.
TEST(WriteBulletins, StopsAtTheFirstFileThatCannotBeReplaced) {
  TempDir dir;
  std::filesystem::create_directory(dir / "kestrine.asc");
  dir.Write("kestrine.html", "yesterday");
  const Bulletins bulletins = Small();
  const Status error = WriteBulletins(::kestrine::testing::RealFiles(), dir.path(), bulletins);
  ASSERT_FALSE(error.ok());
  EXPECT_EQ(error.path(), dir / "kestrine.asc");
  EXPECT_EQ(dir.Read("kestrine.ans"), bulletins.ansi);
  EXPECT_EQ(dir.Read("kestrine.html"), "yesterday");
}

// A store that cannot take the new files: yesterday's bulletins stay whole and the failure is
// told, the first file's.
struct StoreCase {
  const char* name;
  bool (SmallFileSystem::*spoil)() const;
  int error;
};

constexpr StoreCase kStoreCases[] = {
    {"ReadOnly", &SmallFileSystem::MakeReadOnly, EROFS},  // even root cannot write there
    {"Full", &SmallFileSystem::Fill, ENOSPC},
};

class SpoiltStore : public ::testing::TestWithParam<StoreCase> {};

TEST_P(SpoiltStore, IsReportedAndKeepsYesterdaysFiles) {
  TempDir dir;
  SmallFileSystem store(dir / "store");
  if (!store.mounted()) GTEST_SKIP() << "no right to mount a tmpfs here";
  const Bulletins yesterday = DrawBulletins(players::PlayerTable(), 10, 0, kBbsName, kWhen);
  ASSERT_TRUE(WriteBulletins(::kestrine::testing::RealFiles(), store.path(), yesterday).ok());
  ASSERT_TRUE((store.*GetParam().spoil)());
  const Status error = WriteBulletins(::kestrine::testing::RealFiles(), store.path(), Small());
  EXPECT_EQ(error.errorNumber(), GetParam().error);
  EXPECT_EQ(error.path(), store.path() / "kestrine.ans");
  EXPECT_EQ(dir.Read("store/kestrine.ans"), yesterday.ansi);
  EXPECT_EQ(dir.Read("store/kestrine.asc"), yesterday.ascii);
  EXPECT_EQ(dir.Read("store/kestrine.html"), yesterday.html);
}

INSTANTIATE_TEST_SUITE_P(Stores, SpoiltStore, ::testing::ValuesIn(kStoreCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// The three files are the one screen: the same rows whichever a reader gets.
TEST(DrawBulletins, TheThreeFilesAreMadeFromOneScreen) {
  const Bulletins bulletins = Small();
  const terminal::ScreenModel screen = DrawBulletinScreen(SmallTable(), 10, 0, kBbsName, kWhen);
  EXPECT_EQ(bulletins.ansi, AnsiFile(screen));
  EXPECT_EQ(bulletins.ascii, AsciiFile(screen));
  EXPECT_EQ(bulletins.html, HtmlPage(screen, "The Kestrine Poker at Kestrel Nest BBS"));
}

}  // namespace
}  // namespace kestrine::bulletin
