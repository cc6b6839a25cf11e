// check and check --repair over the journals a game directory may hold besides its door's own
// (tests/support/planted_journals.h): check says only what the next call will do with each,
// changing nothing; a repair finishes a sound one as the door does and sets an unsound one
// aside as the door does, writing nothing outside the game, and check then reports the
// journal set aside. No control byte of a path reaches the sysop's terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#include "admin/exit_status.h"
#include "door/challenge/challenge_status.h"
#include "tests/admin/admin_rig.h"
#include "tests/support/planted_journals.h"
#include "tests/support/temp_dir.h"

namespace kestrine::admin {
namespace {

using namespace kestrine::admin::testing;
using kestrine::testing::BbsDirectory;
using kestrine::testing::PlantedJournal;
using kestrine::testing::PlantedStep;
namespace fs = std::filesystem;

const std::string kKilledStep =
    "KESTSTEP.JNL: problem: a call was killed, or could not save, in the middle of a challenge step; the next call, "
    "or a repair, finishes it\n";

// Only the line ends of the text's own lines: no byte that a terminal acts on.
::testing::AssertionResult NoControlBytes(const std::string& text) {
  const auto control = std::find_if(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<uint8_t>(c);
    return c != '\n' && (byte < 32 || byte == 127);
  });
  if (control == text.end()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "a control byte at " << (control - text.begin()) << " of:\n" << text;
}

class PlantedJournalCheck : public ::testing::TestWithParam<PlantedJournal> {
 protected:
  void SetUp() override {
    const std::string players = PlayerBytes({{1, "Ann Lee", 500}, {2, "Bob Ray", 300}});
    for (const fs::path& where : {dir.path(), outside.path()}) {
      std::ofstream(where / "KESTUSER.DAT", std::ios::binary) << players;
      std::ofstream(where / "KESTCHAL.POK", std::ios::binary) << "";
    }
    GetParam().plant(dir.path(), outside.path(), step);
    outsideBefore = kestrine::testing::TreeText(outside.path());
  }
  std::string Why() const { return kestrine::testing::PlantedWhy(GetParam(), dir.path(), outside.path()); }
  std::string Journal() const { return (dir.path() / "KESTSTEP.JNL").string(); }
  bool JournalThere() const { return fs::exists(fs::symlink_status(dir.path() / "KESTSTEP.JNL")); }

  // Ann's challenge for Bob, her stake of 50 out of her bank.
  const PlantedStep step{ChallengeBytes({{1, 2, 50, challenge::OutcomeWaiting}}),
                         PlayerBytes({{1, "Ann Lee", 450}, {2, "Bob Ray", 300}})};
  BbsDirectory dir;
  kestrine::testing::TempDir outside;
  std::string outsideBefore;
};

TEST_P(PlantedJournalCheck, SaysWhatTheNextCallWillDoAndChangesNothing) {
  const std::string players = dir.Read("KESTUSER.DAT");
  const AdminResult run = RunAdminIn(dir, {"check"});
  EXPECT_EQ(run.status, kProblemsFound) << run.out << run.err;
  const std::string told = GetParam().sound
                               ? kKilledStep
                               : "KESTSTEP.JNL: problem: no call can finish it (" + Why() +
                                     "); the next call, or a repair, sets it aside as KESTSTEP.BAD (or a dated "
                                     "name) and makes none of its writes\n";
  EXPECT_EQ(run.out, told + "Problems found.\n");
  EXPECT_TRUE(NoControlBytes(run.out + run.err));
  EXPECT_TRUE(JournalThere());
  EXPECT_EQ(dir.Read("KESTUSER.DAT"), players);
  EXPECT_EQ(kestrine::testing::TreeText(outside.path()), outsideBefore);
}

TEST_P(PlantedJournalCheck, ARepairFinishesOrSetsAsideAsTheDoorDoes) {
  const std::string players = dir.Read("KESTUSER.DAT");
  const AdminResult run = RunAdminIn(dir, {"check", "--repair", "--yes"});
  EXPECT_TRUE(NoControlBytes(run.out + run.err));
  EXPECT_FALSE(JournalThere());
  EXPECT_EQ(kestrine::testing::TreeText(outside.path()), outsideBefore) << "nothing outside the game is written";
  if (GetParam().sound) {
    EXPECT_EQ(run.status, kDone) << run.out << run.err;
    EXPECT_EQ(run.out, "finished the challenge step of a call that was killed in the middle of it (" + Journal() +
                           ")\nThe files are sound.\nNothing in the data files to repair.\n");
    EXPECT_EQ(dir.Read("KESTUSER.DAT"), step.players);
    EXPECT_EQ(dir.Read("KESTCHAL.POK"), step.challenges);
    return;
  }
  EXPECT_EQ(run.status, kProblemsFound) << run.out << run.err;
  EXPECT_EQ(run.out, "set aside the challenge step's journal " + Journal() +
                         " as KESTSTEP.BAD, none of its writes made: " + Why() +
                         "\nKESTSTEP.BAD: problem: the journal of a challenge step that no call could finish, set "
                         "aside with none of its writes made: read it (the file names in it are text), then delete "
                         "it\nProblems found.\nNothing in the data files to repair.\nnot repaired: KESTSTEP.BAD: the "
                         "journal of a challenge step that no call could finish, set aside with none of its writes "
                         "made: read it (the file names in it are text), then delete it; a repair cannot mend it\n");
  EXPECT_TRUE(fs::exists(fs::symlink_status(dir.path() / "KESTSTEP.BAD")));
  EXPECT_EQ(dir.Read("KESTUSER.DAT"), players);
  EXPECT_EQ(dir.Read("KESTCHAL.POK"), "");
}

INSTANTIATE_TEST_SUITE_P(Journals, PlantedJournalCheck,
                         ::testing::ValuesIn(kestrine::testing::PlantedJournals()),
                         [](const ::testing::TestParamInfo<PlantedJournal>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace kestrine::admin
