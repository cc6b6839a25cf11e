// Data files where they cannot be written: on a file system mounted read-only (as root, a
// chmod would stop nothing), or on one that is full, from the start of a call or from the
// moment a challenge is to be issued or answered. The door never crashes or hangs, never
// destroys a file and never loses a cent: what cannot be written stays as it was, and the
// caller and the log are told. The file systems are small tmpfs mounts; where mounting is
// refused the tests skip.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "door/challenge/challenge_record.h"
#include "tests/challenge/challenge_files.h"
#include "tests/faults/fault_files.h"
#include "tests/players/player_fixtures.h"
#include "tests/support/call_rig.h"
#include "tests/support/door_challenges.h"
#include "tests/support/small_file_system.h"

namespace kestrine::testing {
namespace {

namespace fs = std::filesystem;

// John Smith calls; Anna Short has challenged him (her stake is out of her bank).
BbsFiles AnnasChallengeForJohn() {
  BbsFiles files;
  files.players = players::testing::FileBytes(
      {players::testing::Player("Anna Short", 900, 1), players::testing::Player("John Smith", 1000, 2)});
  files.challenges = challenge::testing::RecordBytes(2, 1, 100, challenge::OutcomeWaiting);
  return files;
}

// Moves the named data files onto the small file system and links them from the node's
// directory, as a BBS whose files are shared from elsewhere.
void Share(CallRig& rig, const SmallFileSystem& store, const std::vector<const char*>& names) {
  for (const char* name : names) {
    fs::copy_file(rig.dir / name, store.path() / name);
    fs::remove(rig.dir / name);
    fs::create_symlink(store.path() / name, rig.dir / name);
  }
}

const std::string kContest(11, '\r');  // five hands held whole, and the prompt that closes them

struct ReadOnlyCase {
  const char* name;
  std::vector<const char*> shared;  // the files on the read-only file system; none: the whole node
  const char* message;              // the fatal error the sysop reads
};

void PrintTo(const ReadOnlyCase& c, std::ostream* out) { *out << c.name; }

class ReadOnlyTest : public ::testing::TestWithParam<ReadOnlyCase> {};

TEST_P(ReadOnlyTest, TheDoorStopsBeforeItChangesAnythingAndTouchesNothing) {
  CallRig rig(AnnasChallengeForJohn());
  // The whole node is a file system of its own, laid over the node's directory.
  SmallFileSystem store(GetParam().shared.empty() ? rig.dir.path() : rig.dir / "store");
  if (!store.mounted()) GTEST_SKIP() << "no right to mount a tmpfs here";
  if (GetParam().shared.empty()) {
    rig.Lay(AnnasChallengeForJohn());
  } else {
    Share(rig, store, GetParam().shared);
  }
  ASSERT_TRUE(store.MakeReadOnly());
  const std::string players = rig.File("KESTUSER.DAT"), challenges = rig.File("KESTCHAL.POK");
  rig.SignOnKnownCaller();
  rig.Caller("QY\r");
  EXPECT_EQ(rig.Run(), 0);
  EXPECT_NE(rig.local.Dump().find(GetParam().message), std::string::npos) << rig.local.Dump();
  EXPECT_EQ(rig.File("KESTUSER.DAT"), players);
  EXPECT_EQ(rig.File("KESTCHAL.POK"), challenges);
  if (!GetParam().shared.empty()) {
    const std::vector<std::string> events = rig.LogEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_NE(events.back().find("Read-only file system"), std::string::npos) << events.back();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Places, ReadOnlyTest,
    ::testing::Values(ReadOnlyCase{"SharedFiles", {"KESTUSER.DAT", "KESTCHAL.POK"}, "Missing KESTUSER.DAT File"},
                      ReadOnlyCase{"SharedChallengeFile", {"KESTCHAL.POK"}, "Missing KESTCHAL.POK File"},
                      ReadOnlyCase{"WholeNode", {}, "Missing KESTUSER.DAT File"}),
    [](const ::testing::TestParamInfo<ReadOnlyCase>& c) { return std::string(c.param.name); });

struct FullCase {
  const char* name;
  std::string before;  // the caller's keys before the file system is full
  std::string after;   // and after
  const char* logged;  // what the log says of it
};

void PrintTo(const FullCase& c, std::ostream* out) { *out << c.name; }

class FullFileSystemTest : public ::testing::TestWithParam<FullCase> {};

TEST_P(FullFileSystemTest, NothingIsWrittenNothingIsLostAndTheCallerIsTold) {
  CallRig rig(AnnasChallengeForJohn());
  SmallFileSystem store(rig.dir / "store");
  if (!store.mounted()) GTEST_SKIP() << "no right to mount a tmpfs here";
  Share(rig, store, {"KESTUSER.DAT", "KESTCHAL.POK"});
  const std::string players = rig.File("KESTUSER.DAT"), challenges = rig.File("KESTCHAL.POK");
  const double money = MoneyOnDisk(rig.dir.path());
  rig.SignOnKnownCaller();
  for (char key : GetParam().before) rig.Caller(std::string(1, key));
  rig.line.AddStep(0, [&store] { ASSERT_TRUE(store.Fill()); });
  for (char key : GetParam().after) rig.Caller(std::string(1, key));
  rig.Caller("Q");
  rig.Caller("Y\r");
  EXPECT_EQ(rig.Run(), 0);

  EXPECT_EQ(rig.File("KESTUSER.DAT"), players);
  EXPECT_EQ(rig.File("KESTCHAL.POK"), challenges) << "the challenge waits as it did";
  EXPECT_EQ(MoneyOnDisk(rig.dir.path()), money);
  EXPECT_NE(rig.CallerView().Dump().find("Sorry, your record could not be saved. Please tell the SysOp."),
            std::string::npos);
  EXPECT_EQ(Temporaries(store.path()), std::vector<std::string>{});
  bool logged = false;
  for (const std::string& event : rig.LogEvents()) logged = logged || event.find(GetParam().logged) != std::string::npos;
  EXPECT_TRUE(logged) << GetParam().logged;
}

INSTANTIATE_TEST_SUITE_P(
    Moments, FullFileSystemTest,
    ::testing::Values(FullCase{"FromTheStart", "", "", "could not save"},
                      FullCase{"BeforeAnIssue", "+", "canna short\r50\r" + kContest + "\rQ",
                               "KESTSTEP.JNL: write: No space left on device; nothing of it was written"},
                      FullCase{"BeforeARefusal", "+", "An\r\rQ",
                               "KESTSTEP.JNL: write: No space left on device; nothing of it was written"},
                      FullCase{"BeforeAnAcceptance", "+", "Ay" + kContest + "\r\rQ",
                               "KESTSTEP.JNL: write: No space left on device; nothing of it was written"}),
    [](const ::testing::TestParamInfo<FullCase>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace kestrine::testing
