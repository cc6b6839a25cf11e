#include "common/dos_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/real_files.h"

namespace kestrine {
namespace {

namespace fs = std::filesystem;

class DosNamesTest : public ::testing::Test {
 protected:
  // The test directory as a sysop would type it on DOS.
  std::string DosSpelling() const {
    std::string text = dir.path().string();
    std::replace(text.begin(), text.end(), '/', '\\');
    return text;
  }
  testing::TempDir dir;
};

TEST_F(DosNamesTest, FindsAnExistingFileInAnyCase) {
  dir.Write("KESTRINE.DAT", "x");
  EXPECT_EQ(FindDosFile(::kestrine::testing::RealFiles(), dir.path(), "kestrine.dat"), dir / "KESTRINE.DAT");
  EXPECT_EQ(FindDosFile(::kestrine::testing::RealFiles(), dir.path(), "Kestrine.Dat"), dir / "KESTRINE.DAT");
}

TEST_F(DosNamesTest, TheGivenSpellingWhenNothingMatches) {
  dir.Write("kestrine.bak", "x");
  EXPECT_EQ(FindDosFile(::kestrine::testing::RealFiles(), dir.path(), "kestrine.dat"), dir / "kestrine.dat");
  EXPECT_EQ(FindDosFile(::kestrine::testing::RealFiles(), dir / "no-such-dir", "kestrine.dat"), dir / "no-such-dir" / "kestrine.dat");
}

TEST_F(DosNamesTest, AnExactMatchWinsThenTheFirstInByteOrder) {
  dir.Write("kestrine.dat", "a");
  dir.Write("Kestrine.dat", "b");
  dir.Write("KESTRINE.DAT", "c");
  EXPECT_EQ(FindDosFile(::kestrine::testing::RealFiles(), dir.path(), "Kestrine.dat"), dir / "Kestrine.dat");
  EXPECT_EQ(FindDosFile(::kestrine::testing::RealFiles(), dir.path(), "KESTRINE.dat"), dir / "KESTRINE.DAT");
}

// Every take of the files' lock looks names up: one in capitals, as DOS left it, is found
// without a listing of the directory; another spelling still needs one.
TEST_F(DosNamesTest, ANameInCapitalsIsFoundWithoutAListing) {
  dir.Write("KESTUSER.DAT", "a");
  dir.Write("Kestchal.pok", "b");
  ::kestrine::testing::FaultyFileSystem files;
  EXPECT_EQ(FindDosFile(files, dir.path(), "kestuser.dat"), dir / "KESTUSER.DAT");
  for (const std::string& step : files.trace()) EXPECT_EQ(step.find(" list "), std::string::npos) << step;
  EXPECT_EQ(FindDosFile(files, dir.path(), "kestchal.pok"), dir / "Kestchal.pok");
}

TEST_F(DosNamesTest, MatchesADanglingLinkByItsName) {
  fs::create_symlink(dir / "elsewhere", dir / "SETUP.POK");
  EXPECT_EQ(FindDosFile(::kestrine::testing::RealFiles(), dir.path(), "setup.pok"), dir / "SETUP.POK");
}

TEST_F(DosNamesTest, TurnsADosDirectoryIntoAnExistingPath) {
  fs::create_directories(dir / "Bbs" / "Node1");
  const std::string base = DosSpelling();
  const fs::path node = dir / "Bbs" / "Node1";
  struct Case {
    std::string typed;
    fs::path path;
  } cases[] = {
      {base + "\\BBS\\NODE1", node},
      {base + "\\BBS\\NODE1 ", node},            // a typed trailing backslash, as stored
      {base + "\\bbs\\\\node1\\", node},         // doubled and trailing separators
      {dir.path().string() + "/bbs/NODE1", node},  // typed the Linux way
      {base + "\\BBS\\NODE2 ", dir / "Bbs" / "NODE2"},  // missing parts keep their spelling
      {base + "\\NEW\\NODE1", dir / "NEW" / "NODE1"},
      {base + "\\BBS  ", dir / "BBS "},           // only the one stand-in blank is dropped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(DosDirectoryToPath(::kestrine::testing::RealFiles(), c.typed), c.path);
  }
}

TEST(DosDirectoryToPath, NothingLeftMeansTheCurrentDirectory) {
  EXPECT_EQ(DosDirectoryToPath(::kestrine::testing::RealFiles(), ""), fs::path("."));
  EXPECT_EQ(DosDirectoryToPath(::kestrine::testing::RealFiles(), " "), fs::path("."));  // what a typed "\" is stored as
}

TEST(DosDirectoryToPath, ADriveLetterStaysPartOfARelativeName) {
  // No Linux directory is drive C:; a sysop who keeps a DOS configuration can make a
  // directory or link named C: beside the door.
  EXPECT_EQ(DosDirectoryToPath(::kestrine::testing::RealFiles(), "C:\\NO-SUCH-BBS "), fs::path("C:") / "NO-SUCH-BBS");
  EXPECT_EQ(DosDirectoryToPath(::kestrine::testing::RealFiles(), "C:"), fs::path("C:"));
  EXPECT_FALSE(DosDirectoryToPath(::kestrine::testing::RealFiles(), "C:\\NO-SUCH-BBS").is_absolute());
}

}  // namespace
}  // namespace kestrine
