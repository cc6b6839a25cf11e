// The real door where its writes fail: the challenge file on a file system that is full when a
// challenge is issued, and a node whose whole directory cannot be written, the log included,
// so that the sysop hears of the failure through standard error or syslog or not at all. The
// file systems are small tmpfs mounts; where mounting is refused the tests skip.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "door/challenge/challenge_record.h"
#include "tests/challenge/challenge_files.h"
#include "tests/faults/money_calls.h"
#include "tests/players/player_fixtures.h"
#include "tests/support/door_challenges.h"
#include "tests/support/door_line.h"
#include "tests/support/small_file_system.h"

namespace kestrine::testing {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> NamesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A data file's bytes against what it held before; a mismatch is told by the sizes and the
// first byte apart rather than by pages of bytes.
::testing::AssertionResult SameBytes(const std::string& now, const std::string& before) {
  if (now == before) return ::testing::AssertionSuccess();
  std::size_t at = 0;
  while (at < now.size() && at < before.size() && now[at] == before[at]) ++at;
  return ::testing::AssertionFailure() << now.size() << " bytes where " << before.size() << " were, first apart at "
                                       << at;
}

// --- The challenge file full ----------------------------------------------------------------

constexpr int kStake = 100;

constexpr std::string_view kStepNotSaved = R"(


   Sorry, the challenge could not be saved.
   It stands as it was. Please tell the SysOp.


            Press Enter to Continue
)";

struct FullChallengeFileCase {
  const char* name;
  int recordsBefore;  // the bystanders' waiting challenges the file holds
};

void PrintTo(const FullChallengeFileCase& c, std::ostream* out) { *out << c.name; }

// Two bystanders, Carl with challenges waiting for Dora, and Anna and Bob Short, who call.
void LayBbs(const BbsDirectory& bbs, int records) {
  using players::testing::Player;
  bbs.Write("KESTUSER.DAT", players::testing::FileBytes({Player("Carl Stander", 5000, 1),
                                                         Player("Dora Stander", 5000, 2), Player("Anna Short", 1000, 3),
                                                         Player("Bob Short", 1000, 4)}));
  std::string challenges;
  for (int i = 0; i < records; ++i) {
    challenges += challenge::testing::RecordBytes(2, 1, 10 + i % 40, challenge::OutcomeWaiting);
  }
  bbs.Write("KESTCHAL.POK", challenges);
}

class FullChallengeFileTest : public ::testing::TestWithParam<FullChallengeFileCase> {};

TEST_P(FullChallengeFileTest, AChallengeThatCannotBeWrittenIsNotMadeAndItsStakeStaysWithTheCaller) {
  BbsDirectory bbs;
  SmallFileSystem store(bbs.path() / "store");
  if (!store.mounted()) GTEST_SKIP() << "no right to mount a tmpfs here";
  LayBbs(bbs, GetParam().recordsBefore);
  // Only the challenge file is shared from the small file system: the player file, and the
  // step's journal beside it, stay on a disk with room.
  fs::copy_file(bbs.path() / "KESTCHAL.POK", store.path() / "KESTCHAL.POK");
  fs::remove(bbs.path() / "KESTCHAL.POK");
  fs::create_symlink(fs::path("store") / "KESTCHAL.POK", bbs.path() / "KESTCHAL.POK");
  bbs.SetCaller("ANNA", "SHORT");
  const std::string players = bbs.Read("KESTUSER.DAT"), challenges = bbs.Read("KESTCHAL.POK");
  const double money = MoneyOnDisk(bbs);
  const double bank = SavedPlayer(bbs, "Anna Short")->bank.Value();

  {
    DoorLine door(bbs.path());
    ASSERT_TRUE(SignOnToMainMenu(door, CallerKind::Known));
    ASSERT_TRUE(store.Fill());
    std::vector<int> points;
    ASSERT_TRUE(IssueChallenge(door, "bob short", std::to_string(kStake), points));
    door.Send("\r");
    ASSERT_TRUE(door.ReadUntil("Press Enter to Continue"));
    EXPECT_EQ(RightPanel(door.screen()), kStepNotSaved) << door.screen().Dump();
    EXPECT_TRUE(SameBytes(bbs.Read("KESTCHAL.POK"), challenges)) << "the challenge is not made";
    EXPECT_TRUE(SameBytes(bbs.Read("KESTUSER.DAT"), players)) << "the stake stays in Anna's bank";
    EXPECT_FALSE(bbs.Exists("KESTSTEP.JNL"));
    const std::string log = bbs.Read("kestrine.log");
    EXPECT_NE(log.find("Anna Short: could not save the challenge step: " +
                       (fs::canonical(store.path()) / "KESTCHAL.POK").string() +
                       ": write: No space left on device; what was written of it was put back"),
              std::string::npos)
        << log;

    // With room again the call ends as any other: whatever the door still held of the step
    // would be written now.
    door.Send("\r");
    fs::remove(store.path() / "filler");
    ASSERT_TRUE(LeaveChallengeMenuAndQuit(door));
  }
  EXPECT_EQ(SavedPlayer(bbs, "Anna Short")->bank.Value(), bank);
  EXPECT_TRUE(SameBytes(bbs.Read("KESTCHAL.POK"), challenges));
  std::vector<std::string> names = BbsDirectory::kNamesAfterACall;
  names.push_back("store");
  EXPECT_EQ(bbs.Names(), names) << "no journal and no temporary is left";
  EXPECT_EQ(NamesIn(store.path()), std::vector<std::string>{"KESTCHAL.POK"});

  ASSERT_TRUE(NextCall(bbs));
  EXPECT_EQ(MoneyOnDisk(bbs), money);
  EXPECT_TRUE(SameBytes(bbs.Read("KESTCHAL.POK"), challenges));
  EXPECT_FALSE(bbs.Exists("KESTSTEP.JNL"));
}

// A page of the file system is 4096 bytes: a file of 315 records (4095 bytes) has room in its
// last page for the new record's first byte and for no more, so the write fails part way and
// the byte that went must be cut off again.
INSTANTIATE_TEST_SUITE_P(Places, FullChallengeFileTest,
                         ::testing::Values(FullChallengeFileCase{"TheFirstRecord", 0},
                                           FullChallengeFileCase{"ARecordAcrossTheEndOfAPage", 315}),
                         [](const ::testing::TestParamInfo<FullChallengeFileCase>& c) {
                           return std::string(c.param.name);
                         });

// --- A node that cannot be written at all ---------------------------------------------------

// syslog(3) says nothing of whether a daemon took a line: one listens where a datagram socket
// connects to /dev/log.
bool SyslogListens() {
  const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, "/dev/log", sizeof address.sun_path - 1);
  const bool listens = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return listens;
}

struct UnwritableNodeCase {
  const char* name;
  std::string standardError;  // a path for the door's standard error; empty: a file the test reads
  bool syslogMustBeSilent;    // nothing but syslog could take the line then
  const char* told;           // the caller's line
};

void PrintTo(const UnwritableNodeCase& c, std::ostream* out) { *out << c.name; }

class UnwritableNodeTest : public ::testing::TestWithParam<UnwritableNodeCase> {};

TEST_P(UnwritableNodeTest, TheCallerHearsTheSysOpIsToldOnlyWhenSomethingTookTheLine) {
  if (GetParam().syslogMustBeSilent && SyslogListens()) {
    GTEST_SKIP() << "a syslog daemon listens on /dev/log here: it takes the line, and the SysOp is told";
  }
  BbsDirectory bbs;
  // The whole node on a file system of its own, which not even root may write. Its line is
  // linked from outside it, where each door's line can be linked anew.
  SmallFileSystem node(bbs.path() / "node");
  if (!node.mounted()) GTEST_SKIP() << "no right to mount a tmpfs here";
  for (const auto& entry : fs::directory_iterator(bbs.path())) {
    if (entry.is_regular_file()) fs::copy_file(entry.path(), node.path() / entry.path().filename());
  }
  fs::create_symlink("../line", node.path() / "com1");
  ASSERT_TRUE(node.MakeReadOnly());
  const fs::path dir = fs::canonical(node.path());

  DoorLine::Options options;
  options.comLink = "../line";
  options.standardErrorPath = GetParam().standardError;
  DoorLine door(node.path(), options);
  ASSERT_TRUE(PassAnsiNoticeAndTitle(door));
  ASSERT_TRUE(door.ReadUntil("The game is not available right now."));
  EXPECT_EQ(door.WaitForExit(), 0);
  EXPECT_TRUE(ScreenMatches(door.screen().model(), std::string(11, '\n') + "          " + GetParam().told));

  if (!GetParam().standardError.empty()) return;
  const std::string errors = door.standardError();
  const std::string why = "kestrine: the log cannot be written (" + (dir / "kestrine.log").string() +
                          ": open: Read-only file system); its lines come here\n";
  EXPECT_TRUE(errors.starts_with(why)) << errors;
  EXPECT_NE(errors.find("[" + dir.string() + "] Local Player: fatal error: Missing KESTUSER.DAT File (" +
                        (dir / "kestcall.lck").string() + ": open: Read-only file system)\n"),
            std::string::npos)
      << errors;
}

INSTANTIATE_TEST_SUITE_P(
    StandardErrors, UnwritableNodeTest,
    ::testing::Values(UnwritableNodeCase{"AFileTakesTheLine", "", false,
                                         "The game is not available right now. The SysOp has been told."},
                      UnwritableNodeCase{"NothingTakesTheLine", "/dev/full", true,
                                         "The game is not available right now."}),
    [](const ::testing::TestParamInfo<UnwritableNodeCase>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace kestrine::testing
