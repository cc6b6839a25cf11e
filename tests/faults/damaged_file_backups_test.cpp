// The copies of a damaged player or challenge file, which are the only place the piece at
// its end survives. Each is a new file beside the file's real location: a link that was
// there before under the backup's name is replaced, never written through (a trap, or a
// mistake, that would overwrite the file it leads to), and a later damaged file takes a dated
// name of its own instead of overwriting the first copy.
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "door/challenge/challenge_file.h"
#include "door/players/player_file.h"
#include "tests/challenge/challenge_files.h"
#include "tests/players/player_fixtures.h"
#include "tests/support/call_rig.h"
#include "tests/support/real_files.h"
#include "tests/support/temp_dir.h"

namespace kestrine::testing {
namespace {

namespace fs = std::filesystem;

constexpr DateTime kFirstMinute{2026, 12, 22, 11, 48, 0, 0};
constexpr DateTime kLaterMinute{2026, 12, 23, 9, 5, 0, 0};

// One of the two files, and how the door rewrites it (where its copy went, if it made one).
struct DamagedKind {
  const char* name;
  const char* file;
  const char* backup;
  const char* datedStem;  // a later copy's name before the minute
  std::string whole;      // whole records of the file
  std::function<Status(const fs::path& dir, const DateTime& now, fs::path* kept)> rewrite;
};

void PrintTo(const DamagedKind& c, std::ostream* os) { *os << c.name; }

DamagedKind PlayerFile() {
  return {"PlayerFile", "KESTUSER.DAT", "KESTUSER.BAK", "KESTUSER.",
          players::testing::FileBytes({players::testing::Player("Ann Other", 900, 1)}),
          [](const fs::path& dir, const DateTime& now, fs::path* kept) {
            Result<players::PlayerTable> table = players::LoadPlayers(RealFiles(), dir);
            if (!table.ok()) return table.status();
            return players::SavePlayers(RealFiles(), dir, *table, now, kept);
          }};
}

DamagedKind ChallengeFile() {
  return {"ChallengeFile", "KESTCHAL.POK", "KESTCHAL.BAK", "KESTCHAL.", challenge::testing::RecordBytes(1, 5, 100, 9),
          [](const fs::path& dir, const DateTime& now, fs::path* kept) {
            return challenge::RewriteChallengeFile(RealFiles(), dir, now, kept).status;
          }};
}

class DamagedBackupTest : public ::testing::TestWithParam<DamagedKind> {
 protected:
  // The file damaged with this tail, rewritten: where its copy went.
  fs::path DamageAndRewrite(const std::string& tail, const DateTime& now) {
    dir.Write(GetParam().file, GetParam().whole + tail);
    fs::path kept;
    const Status rewritten = GetParam().rewrite(dir.path(), now, &kept);
    EXPECT_TRUE(rewritten.ok()) << rewritten.Text();
    EXPECT_EQ(dir.Read(GetParam().file), GetParam().whole) << "the whole records stay";
    return kept;
  }
  fs::path Dated(const char* minute) const {
    return dir.path() / (std::string(GetParam().datedStem) + minute + ".BAK");
  }

  TempDir dir;
};

TEST_P(DamagedBackupTest, ALinkInTheBackupsPlaceIsReplacedAndWhatItLeadsToIsLeftAlone) {
  fs::create_directory(dir / "elsewhere");
  dir.Write("elsewhere/precious", "the sysop's own file");
  fs::create_symlink(dir.path() / "elsewhere" / "precious", dir / GetParam().backup);

  EXPECT_EQ(DamageAndRewrite("tail", kFirstMinute), dir.path() / GetParam().backup);
  EXPECT_EQ(dir.Read("elsewhere/precious"), "the sysop's own file");
  EXPECT_FALSE(fs::is_symlink(dir / GetParam().backup));
  EXPECT_EQ(dir.Read(GetParam().backup), GetParam().whole + "tail");
}

TEST_P(DamagedBackupTest, ALinkThatLeadsNowhereIsReplacedTooAndCreatesNothingWhereItPointed) {
  fs::create_symlink(dir.path() / "missing" / "target", dir / GetParam().backup);
  EXPECT_EQ(DamageAndRewrite("tail", kFirstMinute), dir.path() / GetParam().backup);
  EXPECT_FALSE(fs::exists(dir / "missing"));
  EXPECT_EQ(dir.Read(GetParam().backup), GetParam().whole + "tail");
}

TEST_P(DamagedBackupTest, LaterDamagedFilesTakeDatedNamesAndTheFirstCopyStays) {
  EXPECT_EQ(DamageAndRewrite("first", kFirstMinute), dir.path() / GetParam().backup);
  EXPECT_EQ(DamageAndRewrite("second", kLaterMinute), Dated("2026-12-23-0905"));
  EXPECT_EQ(DamageAndRewrite("third", kLaterMinute), Dated("2026-12-23-0905-2"));
  EXPECT_EQ(dir.Read(GetParam().backup), GetParam().whole + "first");
  EXPECT_EQ(dir.Read(Dated("2026-12-23-0905").filename().string()), GetParam().whole + "second");
  EXPECT_EQ(dir.Read(Dated("2026-12-23-0905-2").filename().string()), GetParam().whole + "third");
  // Whole again, the file leaves every copy as it is.
  fs::path kept;
  dir.Write(GetParam().file, GetParam().whole);
  ASSERT_TRUE(GetParam().rewrite(dir.path(), kLaterMinute, &kept).ok());
  EXPECT_TRUE(kept.empty());
  EXPECT_EQ(dir.Names().size(), 4u);
}

// A link of a dated name that is free counts as taken: the copy goes to the next name.
TEST_P(DamagedBackupTest, ALinkWhereADatedCopyWouldGoIsPassedOver) {
  dir.Write(GetParam().backup, "an earlier copy");
  dir.Write("precious", "the sysop's own file");
  fs::create_symlink(dir.path() / "precious", Dated("2026-12-23-0905"));
  EXPECT_EQ(DamageAndRewrite("tail", kLaterMinute), Dated("2026-12-23-0905-2"));
  EXPECT_EQ(dir.Read("precious"), "the sysop's own file");
  EXPECT_EQ(dir.Read(GetParam().backup), "an earlier copy");
}

// The copy holds what the file held, so it may be read by whoever may read the file.
TEST_P(DamagedBackupTest, TheCopyHasTheDamagedFilesPermissions) {
  dir.Write(GetParam().file, GetParam().whole + "tail");
  fs::permissions(dir / GetParam().file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::path kept;
  ASSERT_TRUE(GetParam().rewrite(dir.path(), kFirstMinute, &kept).ok());
  EXPECT_EQ(fs::status(kept).permissions() & fs::perms::mask,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedBackupTest, ::testing::Values(PlayerFile(), ChallengeFile()),
                         [](const ::testing::TestParamInfo<DamagedKind>& param) {
                           return std::string(param.param.name);
                         });

// Two calls, each of which finds the player file damaged: the second one's copy is dated with
// the minute of its save, the first copy stays, and the log names each.
TEST(DamagedBackupCalls, TwoDamagedFilesInTurnKeepTwoCopies) {
  CallRig rig({}, {2026, 12, 22, 23, 58, 0, 0});
  const std::string whole = players::testing::FileBytes({players::testing::Player("Ann Other", 900, 1)});
  rig.dir.Write("KESTUSER.DAT", whole + "first");
  rig.SignOnNewCaller();
  rig.Caller("QY\r");
  EXPECT_EQ(rig.Run(), 0);
  const std::string afterFirst = rig.File("KESTUSER.DAT");
  ASSERT_EQ(afterFirst.size() % players::kPlayerRecordSize, 0u);
  EXPECT_EQ(rig.File("KESTUSER.BAK"), whole + "first");

  // The second call, past midnight, finds a piece at the end again.
  rig.clock.Advance(10 * 60'000);
  rig.dir.Write("KESTUSER.DAT", afterFirst + "second");
  rig.SignOnKnownCaller();
  rig.Caller("QY\r");
  EXPECT_EQ(rig.Run(), 0);

  std::vector<std::string> kept;
  for (const std::string& event : rig.LogEvents()) {
    const std::size_t at = event.find("damaged player file (not whole records) kept as ");
    if (at != std::string::npos) kept.push_back(fs::path(event.substr(event.find(" as ", at) + 4)).filename());
  }
  EXPECT_EQ(kept, (std::vector<std::string>{"KESTUSER.BAK", "KESTUSER.2026-12-23-0008.BAK"}));
  EXPECT_EQ(rig.File("KESTUSER.BAK"), whole + "first");
  EXPECT_EQ(rig.File("KESTUSER.2026-12-23-0008.BAK"), afterFirst + "second");
}

}  // namespace
}  // namespace kestrine::testing
