// The real door's save at the end of a call on a file system that has filled up while the
// caller played: the caller is told, the log says why, and the old file stands whole. The
// file system is a small tmpfs, which needs the right to mount; without it the test skips.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/door_line.h"
#include "tests/support/small_file_system.h"

namespace kestrine::testing {
namespace {

namespace fs = std::filesystem;

const std::string kSorry = " Sorry, your record could not be saved. Please tell the SysOp.";

struct FullDiskCase {
  const char* name;
  const char* file;  // the one that lives on the small file system
  const char* logged;
};

void PrintTo(const FullDiskCase& c, std::ostream* out) { *out << c.name; }

class FullDiskTest : public ::testing::TestWithParam<FullDiskCase> {};

TEST_P(FullDiskTest, TheCallerIsToldTheLogSaysWhyAndTheOldFileStands) {
  BbsDirectory bbs;
  SmallFileSystem store(bbs.path() / "store");
  if (!store.mounted()) GTEST_SKIP() << "no right to mount a tmpfs here";
  const std::string file = GetParam().file;
  // A waiting challenge between two other players and a finished one, which the end of the
  // call drops: the rewrite has bytes to write.
  bbs.Write("KESTCHAL.POK", std::string("\x07\x00\x08\x00\x87\x00\x00\x00\x00\x48\x0a\x00\x09"
                                        "\x07\x00\x08\x00\x87\x00\x00\x00\x00\x48\x0a\x00\x1a",
                                        26));
  fs::copy_file(bbs.path() / file, bbs.path() / "store" / file);
  fs::remove(bbs.path() / file);
  fs::create_symlink(fs::path("store") / file, bbs.path() / file);

  DoorLine door(bbs.path());
  ASSERT_TRUE(SignOnToMainMenu(door, CallerKind::New));
  // As the sign-on left it: a new caller's record is saved at once.
  const std::string before = bbs.Read(file);
  ASSERT_TRUE(store.Fill());
  door.Send("Q");
  ASSERT_TRUE(door.ReadUntil("Are you sure (Y,N)?"));
  door.Send("Y\r");
  ASSERT_TRUE(door.ReadUntil("Please tell the SysOp."));
  EXPECT_EQ(door.WaitForExit(), 0);

  EXPECT_EQ(door.screen().Text(10, 20, static_cast<int>(kSorry.size())), kSorry);
  EXPECT_EQ(door.received().find("Thank-You"), std::string::npos);
  const std::string log = bbs.Read("kestrine.log");
  EXPECT_NE(log.find(std::string(GetParam().logged) + (bbs.path() / file).string() + ": write: No space left on device"),
            std::string::npos)
      << log;
  EXPECT_EQ(bbs.Read(file), before) << "the old file stands whole";
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(bbs.path() / "store")) names.push_back(entry.path().filename());
  for (const std::string& name : names) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name << " was left";
}

INSTANTIATE_TEST_SUITE_P(Files, FullDiskTest,
                         ::testing::Values(FullDiskCase{"PlayerFile", "KESTUSER.DAT", "could not save "},
                                           FullDiskCase{"ChallengeFile", "KESTCHAL.POK", "could not rewrite "}),
                         [](const ::testing::TestParamInfo<FullDiskCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace kestrine::testing
