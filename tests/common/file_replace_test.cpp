/*
 * Exercises the replacing of a file's contents, the clearing of temporaries left by dead writers
 * and the resolving of paths, against real files in a scratch directory. Most tests lay out files
 * and links, make one call, then compare contents and the whole directory listing, so a stray
 * temporary shows up as an extra name. Processes are forked where a test needs a process number
 * that is no longer in use, or a resource limit that must not reach the test run. One test goes
 * through a recording file system instead, to count directory listings.
 */
#include "common/file_replace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/real_files.h"

namespace kestrine {
namespace {

namespace fs = std::filesystem;

class FileReplaceTest : public ::testing::Test {
 protected:
  // The mask keeps the permission, set-id and sticky bits and drops the file type, so the result
  // compares directly with an octal mode. A failed stat is recorded as a test failure, and the
  // zeroed struct then gives 0.
  mode_t Mode(const fs::path& path) const {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    return info.st_mode & 07777;
  }
  // GoogleTest builds a new fixture for each test, so tests share no files and an exact listing
  // holds just what that test made.
  testing::TempDir dir;
};

TEST_F(FileReplaceTest, ReplacesTheWholeFileAndKeepsItsPermissions) {
  // Much longer than the three bytes that replace it: writing over the start without truncating
  // would leave 997 old bytes and fail the comparison.
  dir.Write("kestuser.dat", std::string(1000, 'o'));
  ASSERT_EQ(::chmod((dir / "kestuser.dat").c_str(), 0640), 0);
  EXPECT_TRUE(ReplaceFileContents(::kestrine::testing::RealFiles(), dir / "kestuser.dat", "new").ok());
  EXPECT_EQ(dir.Read("kestuser.dat"), "new");
  EXPECT_EQ(Mode(dir / "kestuser.dat"), 0640u);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"kestuser.dat"});  // no temporary left
}

TEST_F(FileReplaceTest, CreatesAMissingFile) {
  // The explicit length keeps the zero byte and what follows it; built from the literal alone, the
  // string would end after "a".
  EXPECT_TRUE(ReplaceFileContents(::kestrine::testing::RealFiles(), dir / "new.dat", std::string("a\0b", 3)).ok());
  EXPECT_EQ(dir.Read("new.dat"), std::string("a\0b", 3));
  EXPECT_TRUE(ReplaceFileContents(::kestrine::testing::RealFiles(), dir / "empty.dat", "").ok());
  EXPECT_TRUE(fs::is_regular_file(dir / "empty.dat"));
  EXPECT_EQ(fs::file_size(dir / "empty.dat"), 0u);
}

// Renaming a new file over the path as given would turn the first link into a plain file, so both
// links are checked as well as the contents at the end of the chain.
TEST_F(FileReplaceTest, ALinkStaysALinkAndItsTargetIsReplaced) {
  fs::create_directory(dir / "data");
  dir.Write("data/real.dat", "old");
  fs::create_symlink("data/real.dat", dir / "second");  // relative links, followed in a chain
  fs::create_symlink("second", dir / "first");
  EXPECT_TRUE(ReplaceFileContents(::kestrine::testing::RealFiles(), dir / "first", "new").ok());
  EXPECT_TRUE(fs::is_symlink(dir / "first"));
  EXPECT_TRUE(fs::is_symlink(dir / "second"));
  EXPECT_EQ(fs::read_symlink(dir / "first"), fs::path("second"));
  EXPECT_EQ(dir.Read("data/real.dat"), "new");
  // Listed in the target's directory, because that is where a temporary for the real file would
  // lie.
  EXPECT_EQ(dir.Names("data"), std::vector<std::string>{"real.dat"});
}

TEST_F(FileReplaceTest, ADanglingLinkGetsItsTargetCreated) {
  fs::create_symlink("target.dat", dir / "link.dat");
  EXPECT_TRUE(ReplaceFileContents(::kestrine::testing::RealFiles(), dir / "link.dat", "made").ok());
  EXPECT_TRUE(fs::is_symlink(dir / "link.dat"));
  EXPECT_EQ(dir.Read("target.dat"), "made");
}

TEST_F(FileReplaceTest, FailuresLeaveTheOldFileAndNoTemporary) {
  dir.Write("old.dat", "old");
  fs::create_directory(dir / "a-directory");
  dir.Write("a-directory/inside", "kept");
  fs::create_symlink("loop2", dir / "loop1");
  fs::create_symlink("loop1", dir / "loop2");
  // The link itself can be read, but the directory it points into does not exist, so the failure
  // comes after the link has been followed.
  fs::create_symlink("missing-dir/file", dir / "to-nowhere");
  struct Case {
    const char* name;
    fs::path path;
    int error;
  } cases[] = {
      {"directory missing", dir / "missing-dir" / "file", ENOENT},
      {"link into a missing directory", dir / "to-nowhere", ENOENT},
      {"a directory in the way", dir / "a-directory", EISDIR},
      {"links in a loop", dir / "loop1", ELOOP},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReplaceFileContents(::kestrine::testing::RealFiles(), c.path, "new").errorNumber(), c.error);
  }
  EXPECT_EQ(dir.Read("old.dat"), "old");
  EXPECT_EQ(dir.Read("a-directory/inside"), "kept");
  // The listing includes the looping and dangling links by name, so it shows both that they
  // survived and that no failed call added anything.
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"a-directory", "loop1", "loop2", "old.dat", "to-nowhere"}));
}

TEST_F(FileReplaceTest, AWriteThatFailsHalfwayLeavesTheOldFile) {
  dir.Write("old.dat", "old contents");
  // A file size limit makes the write fail part way, as a full disk would. It is set in a
  // child so that the test process keeps its limits.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child leaves through _exit, which skips destructors and exit handlers, so it does not run
  // the fixture's clean-up on the directory the parent still needs. The error number travels back
  // as the exit status.
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    // Sixteen bytes is above the 12 of the old contents and far below the 100000 being written.
    // SIGXFSZ is ignored first because its default action would kill the child before the write
    // could return EFBIG.
    struct rlimit limit {16, 16};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::_exit(ReplaceFileContents(::kestrine::testing::RealFiles(), dir / "old.dat", std::string(100000, 'n')).errorNumber());
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // The exit status has meaning only after a normal exit, so a child killed by a signal stops the
  // test here.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), EFBIG);
  EXPECT_EQ(dir.Read("old.dat"), "old contents");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"old.dat"});
}

// The number of a process that has ended and been reaped.
pid_t GoneProcess() {
  pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  // Reaping matters: until it is waited for, an ended child still holds its number as a zombie and
  // can look alive to a check by process number.
  return child;
}

TEST_F(FileReplaceTest, OnlyTemporariesOfTheFileWhoseWriterIsGoneAreRemoved) {
  const std::string gone = std::to_string(GoneProcess());
  const std::string running = std::to_string(::getpid());
  fs::create_directory(dir / "store");
  dir.Write("store/KESTUSER.DAT", "players");
  fs::create_symlink("store/KESTUSER.DAT", dir / "kestuser.dat");
  // The name is a dot, the file's name, ".tmp", the writer's process number, a dash and a number.
  // With process 4242 the second is ".KESTUSER.DAT.tmp4242-17".
  const std::vector<std::string> leftovers = {".KESTUSER.DAT.tmp" + gone + "-0", ".KESTUSER.DAT.tmp" + gone + "-17"};
  // Near misses, each departing from a removable name in one respect: a live writer, another file,
  // no leading dot, a suffix, no final number, or no process number.
  const std::vector<std::string> others = {
      ".KESTUSER.DAT.tmp" + running + "-0",     // its writer may still be saving
      ".KESTCHAL.POK.tmp" + gone + "-0",        // another file's
      "KESTUSER.DAT.tmp" + gone + "-0",         // not the door's naming
      ".KESTUSER.DAT.tmp" + gone + "-0.saved",  // nor this
      ".KESTUSER.DAT.tmp" + gone + "-",
      ".KESTUSER.DAT.tmp-0",
  };
  for (const std::string& name : leftovers) dir.Write("store/" + name, "half a save");
  for (const std::string& name : others) dir.Write("store/" + name, "someone's");
  // The name fits the pattern exactly, so this entry is kept for being a directory, not for its
  // name.
  fs::create_directory(dir / "store" / (".KESTUSER.DAT.tmp" + gone + "-9"));  // no file at all
  dir.Write(".kestuser.dat.tmp" + gone + "-0", "beside the link, not the file");

  // The call gets the link, yet the expected removals are in the store under the target's name;
  // the temporary named after the link stays.
  std::vector<fs::path> removed = RemoveAbandonedTemporaries(::kestrine::testing::RealFiles(), {dir / "kestuser.dat"});
  // Directory order is not fixed, so the result is sorted before it is compared.
  std::sort(removed.begin(), removed.end());
  EXPECT_EQ(removed, (std::vector<fs::path>{dir / "store" / leftovers[0], dir / "store" / leftovers[1]}));
  std::vector<std::string> kept = others;
  kept.push_back(".KESTUSER.DAT.tmp" + gone + "-9");
  kept.push_back("KESTUSER.DAT");
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(dir.Names("store"), kept);
  EXPECT_TRUE(fs::exists(dir / (".kestuser.dat.tmp" + gone + "-0")));
  EXPECT_EQ(dir.Read("store/KESTUSER.DAT"), "players");
}

// A save's new file made ahead of the lock: the replacement writes into it, and leaves nothing
// of it behind whether it was used, no longer fitted, or went unused.
TEST_F(FileReplaceTest, AReadyTemporaryBecomesTheFileOrGoes) {
  fs::create_directory(dir / "store");
  dir.Write("store/KESTUSER.DAT", "old players");
  fs::create_symlink("store/KESTUSER.DAT", dir / "kestuser.dat");
  FileSystem& files = ::kestrine::testing::RealFiles();

  Result<ReadyTemporary> ready = MakeReadyTemporary(files, dir / "kestuser.dat", 64);
  ASSERT_TRUE(ready.ok()) << ready.status().Text();
  EXPECT_EQ(ready->target, dir / "store" / "KESTUSER.DAT");
  struct stat made {}, replaced {};
  // Taken before the replacement, since the temporary's path is gone afterwards. A rename keeps
  // the inode, so equal numbers prove this very file became the target, where a copy would have a
  // different one.
  ASSERT_EQ(::stat(ready->file.path().c_str(), &made), 0);
  ASSERT_TRUE(ReplaceFileContents(files, dir / "kestuser.dat", "new players", *ready).ok());
  ASSERT_EQ(::stat((dir / "store" / "KESTUSER.DAT").c_str(), &replaced), 0);
  EXPECT_EQ(replaced.st_ino, made.st_ino) << "the file made ahead is the new one";
  EXPECT_EQ(dir.Read("store/KESTUSER.DAT"), "new players");
  EXPECT_TRUE(fs::is_symlink(dir / "kestuser.dat"));
  EXPECT_EQ(dir.Names("store"), std::vector<std::string>{"KESTUSER.DAT"});

  // Made for the file where it lay; the link now leads elsewhere.
  ready = MakeReadyTemporary(files, dir / "kestuser.dat", 64);
  ASSERT_TRUE(ready.ok());
  dir.Write("KESTUSER.NEW", "moved");
  // Repointing the link after the temporary was made leaves its recorded target out of date. The
  // replacement must follow the link as it stands now and still clear the unused temporary from
  // the store.
  fs::remove(dir / "kestuser.dat");
  fs::create_symlink("KESTUSER.NEW", dir / "kestuser.dat");
  ASSERT_TRUE(ReplaceFileContents(files, dir / "kestuser.dat", "newer players", *ready).ok());
  EXPECT_EQ(dir.Read("KESTUSER.NEW"), "newer players");
  EXPECT_EQ(dir.Names("store"), std::vector<std::string>{"KESTUSER.DAT"}) << "the one made ahead is gone";
  EXPECT_EQ(dir.Read("store/KESTUSER.DAT"), "new players");

  ready = MakeReadyTemporary(files, dir / "kestuser.dat", 64);
  ASSERT_TRUE(ready.ok());
  DiscardReadyTemporary(files, *ready);
  // The link now leads to KESTUSER.NEW, so the discarded temporary is looked for in the top
  // directory instead of the store.
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"KESTUSER.NEW", "kestuser.dat", "store"}));
}

// The real place of a file, as every take of the files' lock asks it: the kernel's own name
// for a file that is there, the walked path otherwise, and the same either way.
TEST_F(FileReplaceTest, ARealPathIsTheWalkedOneWhetherTheFileIsThereOrNot) {
  fs::create_directories(dir / "shared" / "data");
  dir.Write("shared/data/KESTUSER.DAT", "players");
  fs::create_directory_symlink("shared", dir / "node1");
  fs::create_symlink("../shared/data/KESTUSER.DAT", dir / "shared" / "linked.dat");
  fs::create_symlink("nowhere.dat", dir / "shared" / "dangling.dat");
  // The scratch directory may itself be reached through a link, so the expected paths start from
  // its canonical form.
  const fs::path real = fs::canonical(dir.path()) / "shared" / "data" / "KESTUSER.DAT";
  // The last case expects the dangling link's own name under the real directory, not nowhere.dat:
  // the directories before it are resolved, but a link without a target is not followed.
  const struct {
    const char* what;
    fs::path path;
    fs::path expected;
  } cases[] = {
      {"a file", dir / "shared" / "data" / "KESTUSER.DAT", real},
      {"through a linked directory", dir / "node1" / "data" / ".." / "data" / "KESTUSER.DAT", real},
      {"through a link to the file", dir / "node1" / "linked.dat", real},
      {"a file that is not there", dir / "node1" / "data" / "KESTUSER.BAK", real.parent_path() / "KESTUSER.BAK"},
      {"a link that leads nowhere", dir / "node1" / "dangling.dat", fs::canonical(dir.path()) / "shared" / "dangling.dat"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RealPath(c.path), c.expected) << c.what;
    // The standard library's answer serves as a second, independent check beside the paths written
    // out by hand.
    EXPECT_EQ(RealPath(c.path), fs::weakly_canonical(c.path)) << c.what;
  }
}

// The start of every call looks for the leftovers of six files under the files' lock: each
// directory they lie in is listed once for all of them.
TEST_F(FileReplaceTest, TheTemporariesOfSeveralFilesComeFromOneListingOfEachDirectory) {
  const std::string gone = std::to_string(GoneProcess());
  fs::create_directory(dir / "store");
  dir.Write("store/KESTUSER.DAT", "players");
  fs::create_symlink("store/KESTUSER.DAT", dir / "kestuser.dat");
  dir.Write("KESTCHAL.POK", "challenges");
  dir.Write("store/.KESTUSER.DAT.tmp" + gone + "-0", "half a save");
  // KESTUSER.BAK itself does not exist, so its leftover must be found from the name alone.
  dir.Write("store/.KESTUSER.BAK.tmp" + gone + "-0", "half a copy");
  dir.Write(".KESTCHAL.POK.tmp" + gone + "-3", "half a save");

  ::kestrine::testing::FaultyFileSystem files;
  std::vector<fs::path> removed = RemoveAbandonedTemporaries(
      files, {dir / "kestuser.dat", dir / "store" / "KESTUSER.BAK", dir / "KESTCHAL.POK", dir / "KESTCHAL.BAK"});
  std::sort(removed.begin(), removed.end());
  EXPECT_EQ(removed, (std::vector<fs::path>{dir / (".KESTCHAL.POK.tmp" + gone + "-3"),
                                            dir / "store" / (".KESTUSER.BAK.tmp" + gone + "-0"),
                                            dir / "store" / (".KESTUSER.DAT.tmp" + gone + "-0")}));
  // Counts the recorded steps that are directory listings. The four paths, one of them through a
  // link, lie in two real directories, so a listing per file would give 4 instead of 2.
  const auto listings = std::count_if(files.trace().begin(), files.trace().end(),
                                      [](const std::string& step) { return step.find(" list ") != std::string::npos; });
  EXPECT_EQ(listings, 2) << "the directory and the store, once each";
}

}  // namespace
}  // namespace kestrine
