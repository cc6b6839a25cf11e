/*
 * Checks a remembered copy of KESTUSER.DAT that is read again only when the file's status cannot
 * vouch for the bytes already held. The first two tests cover the pure decisions: whether a
 * status's times are old enough to rely on, and whether two statuses match. The fixture tests then
 * run one `KnownPlayerFile` against a real file through looks, saves, preparations and failures.
 * File systems that alter the reported times make a fresh file look old or a clock look stopped,
 * and their trace shows whether a look touched the file. What one look learns carries over to the
 * next, so the order of steps within a test matters.
 */
#include "door/players/known_player_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/file_replace.h"
#include "door/players/files_lock.h"
#include "door/players/player_file.h"
#include "tests/players/player_fixtures.h"
#include "tests/support/real_files.h"
#include "tests/support/restamped_files.h"
#include "tests/support/temp_dir.h"
#include "tests/support/virtual_clock.h"

namespace kestrine::players {
namespace {

using kestrine::testing::AnHourEarlier;
using kestrine::testing::RestampedFiles;
using kestrine::testing::TempDir;

// ---- Whether a status can be trusted ----

constexpr timespec kLook{1'000'000, 500'000'000};

// One status judged against the fixed look at `kLook`. The write time and the change time are
// given apart because either one alone can spoil the trust.
struct TimesCase {
  const char* what;
  timespec modified;
  timespec changed;
  bool trusted;
};

// Without this GoogleTest would print a failing case as raw bytes; the name shows which one it
// was.
void PrintTo(const TimesCase& c, std::ostream* out) { *out << c.what; }

class TimesTrustedTest : public ::testing::TestWithParam<TimesCase> {};

TEST_P(TimesTrustedTest, OnlyTimesWellBeforeTheLookAreTrusted) {
  FileInfo seen;
  seen.kind = FileKind::Regular;
  seen.modified = GetParam().modified;
  seen.changed = GetParam().changed;
  EXPECT_EQ(TimesTrusted(seen, kLook), GetParam().trusted);
}

// The margin depends on how coarse a stamp looks. The look is at 1'000'000.5 s: a stamp with odd
// nanoseconds passes 60 ms earlier, while one with a zero nanosecond part is refused at 1.5 s and
// passes at 3.5 s. Stamps in whole hundredths fall between, refused at 50 ms and passing at 70 ms.
// The last two cases each pair one old time with one at or after the look, and are refused for
// that one.
INSTANTIATE_TEST_SUITE_P(
    Times, TimesTrustedTest,
    ::testing::Values(
        TimesCase{"nanoseconds_a_second_before", {999'999, 500'000'001}, {999'999, 500'000'001}, true},
        TimesCase{"nanoseconds_60_ms_before", {1'000'000, 440'000'001}, {1'000'000, 440'000'001}, true},
        TimesCase{"nanoseconds_40_ms_before_within_the_clocks_tick", {1'000'000, 460'000'001},
                  {1'000'000, 460'000'001}, false},
        TimesCase{"the_time_of_the_look_itself", kLook, kLook, false},
        TimesCase{"a_time_after_the_look", {1'000'000, 500'000'001}, {1'000'000, 500'000'001}, false},
        TimesCase{"whole_seconds_one_and_a_half_before", {999'999, 0}, {999'999, 0}, false},
        TimesCase{"whole_seconds_three_and_a_half_before", {999'997, 0}, {999'997, 0}, true},
        TimesCase{"hundredths_70_ms_before", {1'000'000, 430'000'000}, {1'000'000, 430'000'000}, true},
        TimesCase{"hundredths_50_ms_before", {1'000'000, 450'000'000}, {1'000'000, 450'000'000}, false},
        TimesCase{"an_old_write_changed_since_at_the_look", {999'000, 123}, kLook, false},
        TimesCase{"a_write_time_set_into_the_future", {1'000'100, 123}, {999'000, 123}, false}),
    [](const ::testing::TestParamInfo<TimesCase>& c) { return std::string(c.param.what); });

TEST(SameStatusTest, EveryPartOfTheStatusCounts) {
  FileInfo base;
  base.kind = FileKind::Regular;
  base.size = 78;
  base.device = 3;
  base.inode = 4;
  base.modified = {100, 5};
  base.changed = {100, 6};
  // Checked first, since a comparison that always said no would pass the whole loop below.
  EXPECT_TRUE(SameStatus(base, base));
  // Each change touches a single field of a fresh copy, so a comparison that skipped that field
  // would fail under its own name in the trace.
  const std::vector<std::pair<const char*, void (*)(FileInfo&)>> changes = {
      {"device", [](FileInfo& i) { ++i.device; }},
      {"inode", [](FileInfo& i) { ++i.inode; }},
      {"size", [](FileInfo& i) { ++i.size; }},
      {"modified nanoseconds", [](FileInfo& i) { ++i.modified.tv_nsec; }},
      {"modified seconds", [](FileInfo& i) { ++i.modified.tv_sec; }},
      {"changed nanoseconds", [](FileInfo& i) { ++i.changed.tv_nsec; }},
      {"kind", [](FileInfo& i) { i.kind = FileKind::Other; }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    FileInfo other = base;
    change(other);
    EXPECT_FALSE(SameStatus(base, other));
  }
}

// ---- Looks at a real file ----

std::string Bytes(double johnsBank) {
  // Only John's bank varies, so files made with different banks keep the same size and the size
  // cannot tell them apart.
  return testing::FileBytes({testing::Player("John Smith", johnsBank, 1), testing::Player("Anna Short", 700, 2)});
}

// Each test starts with John's bank at 500 on disk and nothing known of it.
class KnownPlayerFileTest : public ::testing::Test {
 protected:
  KnownPlayerFileTest() { dir.Write("KESTUSER.DAT", Bytes(500)); }

  // The look's outcome, and whether it opened or read the file.
  struct Looked {
    PlayerFileLook look;
    bool read;
  };
  Looked Look(RestampedFiles& files) {
    // The trace grows through the whole test. Its length before the look marks where this look's
    // entries start; otherwise the first look's read would be counted against every later one.
    const std::size_t from = files.trace().size();
    Result<PlayerFileLook> look = known.LookAgain(files, dir.path());
    // An ASSERT macro cannot be used in a function that returns a value, so a failed look is
    // thrown and fails the test that way. A test that expects a failure calls `LookAgain` itself.
    if (!look.ok()) throw std::runtime_error(look.status().Text());
    return {*look, !files.ReadsOf("KESTUSER.DAT", from).empty()};
  }
  // Another node's save: a new file renamed over the old.
  void Save(const std::string& bytes) { ASSERT_TRUE(ReplaceFileContents(kestrine::testing::RealFiles(), dir / "KESTUSER.DAT", bytes).ok()); }

  TempDir dir;
  // The tests write the file moments before looking, and times that fresh may not be trusted.
  // Moving them back lets an unchanged status count, so a read seen through `aged` has some other
  // cause.
  RestampedFiles aged{AnHourEarlier};
  KnownPlayerFile known;
};

TEST_F(KnownPlayerFileTest, AFileUnchangedSinceItWasReadIsNotReadAgain) {
  const Looked first = Look(aged);
  EXPECT_EQ(first.look, PlayerFileLook::Changed) << "nothing was known";
  EXPECT_TRUE(first.read);
  EXPECT_EQ(known.bytes(), Bytes(500));
  // Repeated, because a look that skips the read must also leave what is known fit for the next
  // look.
  for (int again = 0; again < 3; ++again) {
    const Looked later = Look(aged);
    EXPECT_EQ(later.look, PlayerFileLook::Unchanged);
    EXPECT_FALSE(later.read) << ::testing::PrintToString(aged.trace());
  }
}

TEST_F(KnownPlayerFileTest, AnotherNodesSaveIsReadAndKnownFromThenOn) {
  Look(aged);
  // Goes through the real file system and not `aged`, so the save leaves no entry in the trace
  // that `Look` examines.
  Save(Bytes(650));
  const Looked after = Look(aged);
  EXPECT_EQ(after.look, PlayerFileLook::Changed);
  EXPECT_EQ(known.bytes(), Bytes(650));
  EXPECT_FALSE(Look(aged).read);
}

// The start of a call makes the buffers ready before it takes the lock; neither then nor
// later may that stand for a look at the file.
TEST_F(KnownPlayerFileTest, BuffersMadeReadyTellNothingOfTheFile) {
  known.Prepare(aged, dir.path());
  EXPECT_TRUE(known.bytes().empty());
  EXPECT_EQ(Look(aged).look, PlayerFileLook::Changed) << "nothing was known yet";
  EXPECT_EQ(known.bytes(), Bytes(500));
  Save(Bytes(650));
  // Were the new file's status remembered here, the next look would find it matching and go on
  // serving the 500 bytes.
  known.Prepare(aged, dir.path());
  EXPECT_EQ(known.bytes(), Bytes(500)) << "what was known stays";
  const Looked after = Look(aged);
  EXPECT_EQ(after.look, PlayerFileLook::Changed);
  EXPECT_EQ(known.bytes(), Bytes(650));
}

TEST_F(KnownPlayerFileTest, ASaveOfTheSameBytesIsReadButIsNoChange) {
  Look(aged);
  Save(Bytes(500));
  const Looked after = Look(aged);
  EXPECT_EQ(after.look, PlayerFileLook::Unchanged);
  EXPECT_TRUE(after.read) << "another file in its place: only its bytes can tell";
  // The look that found equal bytes must still take over the new file's status, or every later
  // look would read again.
  EXPECT_FALSE(Look(aged).read) << "its status is known now";
}

// Two writes within one step of a file system's clock leave the same times, and a write in
// place keeps the file and its size: times at or after the look are never trusted, so the
// bytes tell.
TEST_F(KnownPlayerFileTest, TimesNotBeforeTheLookAreCheckedAgainstTheBytes) {
  // An hour ahead of the file clock, so each look in this test comes before the stamp and the
  // times are never trusted, however long the test runs.
  const timespec stoodStill{FileClockNow().tv_sec + 3600, 0};
  RestampedFiles stillClock([stoodStill](FileInfo& info) { info.modified = info.changed = stoodStill; });
  Look(stillClock);
  const Looked same = Look(stillClock);
  EXPECT_EQ(same.look, PlayerFileLook::Unchanged);
  EXPECT_TRUE(same.read);
  dir.Write("KESTUSER.DAT", Bytes(501));  // in place, the same size
  // File, size and both times are the same as at the look before; 500 against 501 shows only in
  // the bytes read.
  const Looked changed = Look(stillClock);
  EXPECT_EQ(changed.look, PlayerFileLook::Changed);
  EXPECT_EQ(known.bytes(), Bytes(501));
}

// The call's own save is known without a read only while the lock it was written under is
// still held: once it is given up another node may have written.
TEST_F(KnownPlayerFileTest, TheCallsOwnWriteIsKnownOnlyUnderItsLock) {
  kestrine::testing::VirtualClock clock;
  // Both rounds use the same `known`. Banks of 800 and 900 differ from each other and from the
  // starting 500, so neither round can pass on bytes left from before.
  for (const bool held : {true, false}) {
    SCOPED_TRACE(held ? "under the lock" : "after the lock");
    FilesLock lock(aged, dir.path(), clock);
    std::optional<Result<FilesLock::Hold>> hold;
    // Kept in an optional so that the hold can be ended at a chosen step, before or after `Wrote`,
    // instead of at the end of the scope.
    hold.emplace(lock.Take());
    ASSERT_TRUE(hold->ok());
    const std::string bytes = Bytes(held ? 800 : 900);
    ASSERT_TRUE(ReplaceFileContents(aged, dir / "KESTUSER.DAT", bytes).ok());
    if (!held) hold.reset();
    known.Wrote(aged, dir.path(), bytes, lock);
    hold.reset();
    EXPECT_EQ(known.bytes(), bytes);
    const Looked after = Look(aged);
    EXPECT_EQ(after.look, PlayerFileLook::Unchanged);
    // The bytes are taken over in both rounds, but without the lock their status may not be relied
    // on. The second round's look therefore reads the file, finds the same 900 and still reports
    // no change.
    EXPECT_EQ(after.read, !held);
  }
}

TEST_F(KnownPlayerFileTest, AFailedLookKeepsWhatIsKnown) {
  Look(aged);
  std::filesystem::rename(dir / "KESTUSER.DAT", dir / "ASIDE.DAT");
  Result<PlayerFileLook> missing = known.LookAgain(aged, dir.path());
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.status().code(), StatusCode::NotFound);
  EXPECT_EQ(known.bytes(), Bytes(500));
  std::filesystem::rename(dir / "ASIDE.DAT", dir / "KESTUSER.DAT");
  // Renaming away and back may move the file's change time on some file systems, so only the
  // outcome is checked and not whether the file was read.
  EXPECT_EQ(Look(aged).look, PlayerFileLook::Unchanged);
}

}  // namespace
}  // namespace kestrine::players
