// settings: KESTRINE.INI shown key by key as the door reads it, and changed a key at a time with
// every other line of the sysop's file kept, or not changed at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "admin/exit_status.h"
#include "common/settings.h"
#include "tests/admin/admin_rig.h"
#include "tests/support/faulty_file_system.h"

namespace kestrine::admin {
namespace {

using namespace kestrine::admin::testing;
using kestrine::testing::BbsDirectory;
using kestrine::testing::FaultyFileSystem;

// A file as a sysop keeps it: comments, a blank line, a key in his own letter case with a
// comment after its value, DOS line ends.
const std::string kSysopsFile =
    "# Kestrel Nest's choices\r\n"
    "hangup = as-specified   # until the callers ask\r\n"
    "\r\n"
    "BbsTime = the-day\r\n";

// Matches whole lines only: "AverageMinHands = 1" is not found in a line that says 10. The first
// line of the output has no line end before it, hence the second test.
bool Shows(const std::string& out, const std::string& line) {
  return out.find("\n" + line + "\n") != std::string::npos || out.starts_with(line + "\n");
}

// Keys are matched whatever their case. The line already in the file keeps the sysop's spelling
// "hangup", while the messages and a newly added line use the key's own spelling.
TEST(Settings, ASetIsShownAndLeavesTheFilesOtherLinesAsTheyWere) {
  BbsDirectory dir;
  dir.Write("KESTRINE.INI", kSysopsFile);
  const AdminResult set = RunAdminIn(dir, {"settings", "HangUp=settles", "averageminhands=10"});
  ASSERT_EQ(set.status, kDone) << set.err;
  // The messages follow the order of the work: the backup first, then the keys in the order given,
  // then the file written.
  EXPECT_EQ(set.out, "kept KESTRINE.INI as " + (dir.path() / Backup("KESTRINE.INI")).string() +
                         "\nset HangUp = settles\nset AverageMinHands = 10\nwrote " +
                         (dir.path() / "KESTRINE.INI").string() + "\n");
  // Only the value and the gap after it change: the comment now stands two spaces behind the
  // shorter value, not in its old column. The key that was missing goes to the end, with the CR LF
  // the file uses elsewhere.
  EXPECT_EQ(dir.Read("KESTRINE.INI"),
            "# Kestrel Nest's choices\r\n"
            "hangup = settles  # until the callers ask\r\n"
            "\r\n"
            "BbsTime = the-day\r\n"
            "AverageMinHands = 10\r\n");
  // The backup is the old file byte for byte, so copying it back undoes the change.
  EXPECT_EQ(dir.Read(Backup("KESTRINE.INI")), kSysopsFile);

  // A second run reads the changed file again, which shows that the edited lines still parse and
  // give rise to no problem.
  const AdminResult shown = RunAdminIn(dir, {"settings"});
  ASSERT_EQ(shown.status, kDone) << shown.err;
  EXPECT_TRUE(Shows(shown.out, "HangUp = settles (from the file)")) << shown.out;
  EXPECT_TRUE(Shows(shown.out, "BbsTime = the-day (from the file)")) << shown.out;
  EXPECT_TRUE(Shows(shown.out, "AverageMinHands = 10 (from the file)")) << shown.out;
  EXPECT_EQ(shown.out.find("Problems"), std::string::npos) << shown.out;
}

// The template's file, comments and all, takes a change of one key and keeps the rest.
TEST(Settings, TheTemplatesFileKeepsItsOtherLinesThroughAChange) {
  BbsDirectory dir(BbsDirectory::SampleSettings::Included);
  const std::string shipped = dir.Read("KESTRINE.INI");
  // This must hold before the replacement below: were the line not found, find would return npos
  // and replace would throw instead of reporting a readable failure.
  ASSERT_NE(shipped.find("\nHangUp = settles\n"), std::string::npos);
  ASSERT_EQ(RunAdminIn(dir, {"settings", "HangUp=as-specified"}).status, kDone);
  std::string expected = shipped;
  // 18 is the length of the text replaced: 16 characters of "HangUp = settles" and the line end on
  // either side. Those line ends keep the search from matching the same words inside a comment.
  expected.replace(expected.find("\nHangUp = settles\n"), 18, "\nHangUp = as-specified\n");
  EXPECT_EQ(dir.Read("KESTRINE.INI"), expected);
  const AdminResult shown = RunAdminIn(dir, {"settings"});
  EXPECT_TRUE(Shows(shown.out, "HangUp = as-specified (from the file)")) << shown.out;
  // this-call differs from the default, the-day, so this line can only come from the file.
  EXPECT_TRUE(Shows(shown.out, "BbsTime = this-call (from the file)")) << shown.out;
}

// The file is found although its name is in another case. The heading gives the name it has on
// disk, but the problem lines say KESTRINE.INI, as the door's log does.
TEST(Settings, AreShownKeyByKeyWithTheFilesProblemsAsTheDoorLogsThem) {
  BbsDirectory dir;
  dir.Write("Kestrine.Ini", "HangUp = settles\nColours = many\nAverageMinHands = lots\n");
  const AdminResult shown = RunAdminIn(dir, {"settings"});
  ASSERT_EQ(shown.status, kDone) << shown.err;
  EXPECT_TRUE(shown.out.starts_with("Settings of " + (dir.path() / "Kestrine.Ini").string())) << shown.out;
  EXPECT_TRUE(Shows(shown.out, "HangUp = settles (from the file)")) << shown.out;
  EXPECT_TRUE(Shows(shown.out, "BbsTime = the-day (the default)")) << shown.out;
  // A value that was not accepted counts as no value, so it is marked as the default and not as
  // from the file.
  EXPECT_TRUE(Shows(shown.out, "AverageMinHands = 0 (the default)")) << "a wrong value is the default\n" << shown.out;
  // Going through SettingKeys() means that a key added later is checked here without a change to
  // the test.
  for (const SettingKey& key : SettingKeys()) {
    EXPECT_TRUE(shown.out.find(std::string(key.name) + " = ") != std::string::npos &&
                shown.out.find(std::string(key.values)) != std::string::npos &&
                shown.out.find(std::string(key.meaning)) != std::string::npos)
        << key.name << " is not shown with its values and meaning\n"
        << shown.out;
  }
  EXPECT_TRUE(shown.out.ends_with("Problems, as the door logs them at each call:\n"
                                  "    KESTRINE.INI line 2: no key is named \"Colours\"; ignored\n"
                                  "    KESTRINE.INI line 3: AverageMinHands takes a whole number from 0 to 65535, "
                                  "not \"lots\"; 0 is used\n"))
      << shown.out;
}

// A missing file is a normal state, not a failure: both showing and setting end with kDone.
TEST(Settings, WithoutAFileEveryKeyIsItsDefaultAndASetMakesTheFile) {
  BbsDirectory dir;
  const AdminResult shown = RunAdminIn(dir, {"settings"});
  ASSERT_EQ(shown.status, kDone) << shown.err;
  EXPECT_TRUE(shown.out.starts_with("No KESTRINE.INI in " + dir.path().string() + ": every key has its default.\n"))
      << shown.out;
  for (const SettingKey& key : SettingKeys()) {
    EXPECT_TRUE(Shows(shown.out, std::string(key.name) + " = " + std::string(key.defaultValue) + " (the default)"))
        << shown.out;
  }
  // Taken before the set, so that the comparison at the end finds any file beyond the new one.
  const std::vector<std::string> names = dir.Names();
  const AdminResult set = RunAdminIn(dir, {"settings", "BbsTime=this-call"});
  ASSERT_EQ(set.status, kDone) << set.err;
  EXPECT_EQ(set.out, "set BbsTime = this-call\nmade " + (dir.path() / kSettingsFileName).string() + "\n");
  // With no earlier file to follow, the line ends in a bare LF, and only the key that was set is
  // written.
  EXPECT_EQ(dir.Read(kSettingsFileName), "BbsTime = this-call\n");
  std::vector<std::string> after = names;
  after.push_back(kSettingsFileName);
  // The new name was added at the end, and dir.Names() is compared in sorted order.
  std::sort(after.begin(), after.end());
  EXPECT_EQ(dir.Names(), after) << "no backup of a file that was not there, and no lock taken";
}

// The value asked for equals the one in force, so the command stops before making a backup.
// Without this, repeating a command from a script would add backups for no change.
TEST(Settings, AValueTheFileHoldsAlreadyWritesNothing) {
  BbsDirectory dir;
  dir.Write("KESTRINE.INI", kSysopsFile);
  const std::vector<std::string> names = dir.Names();
  const AdminResult set = RunAdminIn(dir, {"settings", "BbsTime=the-day"});
  EXPECT_EQ(set.status, kDone) << set.err;
  EXPECT_EQ(set.out, "BbsTime is the-day already\nnothing was written\n");
  EXPECT_EQ(dir.Names(), names);
}

// A directory under the file's name cannot be read as a file by any user, root included. It must
// not be taken for a missing file, which would mean defaults and a new file. Showing reports the
// trouble on standard output among the settings, while setting reports it on the error output.
TEST(Settings, AFileTheDoorCannotReadIsAFailure) {
  BbsDirectory dir;
  std::filesystem::create_directory(dir.path() / "KESTRINE.INI");
  const AdminResult shown = RunAdminIn(dir, {"settings"});
  EXPECT_EQ(shown.status, kCannotRead);
  EXPECT_NE(shown.out.find("the settings cannot be read"), std::string::npos) << shown.out;
  const AdminResult set = RunAdminIn(dir, {"settings", "HangUp=settles"});
  EXPECT_EQ(set.status, kCannotRead);
  EXPECT_EQ(set.err, "kestrine-admin: cannot read the settings file: " + (dir.path() / "KESTRINE.INI").string() +
                         ": open: Is a directory\n");
}

struct Refusal {
  const char* name;
  std::vector<std::string> assignments;
  // What is said about the wrong assignment. The closing line "nothing was changed" is the same
  // for all cases and is added by the test.
  std::string err;
};

void PrintTo(const Refusal& c, std::ostream* out) { *out << c.name; }

class SettingsRefusal : public ::testing::TestWithParam<Refusal> {};

// The whole list of names is compared as well as the file, so a backup or temporary file left by a
// refused change also fails the test.
TEST_P(SettingsRefusal, ChangesNothingAndSaysWhy) {
  BbsDirectory dir;
  dir.Write("KESTRINE.INI", kSysopsFile);
  const std::vector<std::string> names = dir.Names();
  std::vector<std::string> args = {"settings"};
  args.insert(args.end(), GetParam().assignments.begin(), GetParam().assignments.end());
  const AdminResult run = RunAdminIn(dir, args);
  EXPECT_EQ(run.status, kUsage);
  EXPECT_EQ(run.err, GetParam().err + "kestrine-admin: nothing was changed\n");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(dir.Read("KESTRINE.INI"), kSysopsFile);
  EXPECT_EQ(dir.Names(), names);
}

// 65536 is one past the largest number taken. An empty value and a missing equals sign are
// different mistakes with different messages. In the last case HangUp=settles comes before the
// wrong one and must still not be written: the assignments are checked together before the file is
// touched.
INSTANTIATE_TEST_SUITE_P(
    Admin, SettingsRefusal,
    ::testing::Values(
        Refusal{"AnUnknownKey", {"Colours=many"},
                "kestrine-admin: no key is named \"Colours\"; the keys are " + SettingKeyNames() + "\n"},
        Refusal{"AValueItsKeyDoesNotTake", {"HangUp=maybe"},
                "kestrine-admin: HangUp takes settles or as-specified, not \"maybe\"\n"},
        Refusal{"ANumberOutOfRange", {"AverageMinHands=65536"},
                "kestrine-admin: AverageMinHands takes a whole number from 0 to 65535, not \"65536\"\n"},
        Refusal{"NoValue", {"BbsTime="}, "kestrine-admin: BbsTime takes this-call or the-day, not \"\"\n"},
        Refusal{"NoEqualsSign", {"HangUp"},
                "kestrine-admin: \"HangUp\": not KEY=VALUE with KEY one of " + SettingKeyNames() + "\n"},
        // A comment is no part of a value: the door would read the value without it.
        Refusal{"ACommentInTheValue", {"AverageMinHands=10 # new"},
                "kestrine-admin: AverageMinHands takes a whole number from 0 to 65535, not \"10 # new\"\n"},
        Refusal{"OneWrongAmongGoodOnes", {"HangUp=settles", "BbsTime=never", "AverageMinHands=10"},
                "kestrine-admin: BbsTime takes this-call or the-day, not \"never\"\n"}),
    [](const ::testing::TestParamInfo<Refusal>& param) { return param.param.name; });

// Each file operation of a change fails in turn: the change is made whole, or the file stays
// as it was (a missing one stays missing) with exit status 2, and nothing half-written is left.
class SettingsWrite : public ::testing::TestWithParam<bool> {};

// A first run without faults counts the file operations of the change. The loop then repeats the
// change that many times, each time in a fresh directory with a different operation failing, so
// new steps in the writing are covered without a change here.
TEST_P(SettingsWrite, ThatFailsAnywhereChangesNothingAndExits2) {
  const bool fileThere = GetParam();
  // With a file there, only its line is edited; without one, the new file holds the single key.
  const std::string after = fileThere ? "# Kestrel Nest's choices\r\n"
                                        "hangup = settles  # until the callers ask\r\n"
                                        "\r\n"
                                        "BbsTime = the-day\r\n"
                                      : "HangUp = settles\n";
  const std::vector<std::string> args = {"settings", "HangUp=settles"};
  int operations = 0;
  {
    BbsDirectory dir;
    if (fileThere) dir.Write("KESTRINE.INI", kSysopsFile);
    FaultyFileSystem disk;
    ASSERT_EQ(RunAdminIn(dir, args, std::nullopt, disk).status, kDone);
    operations = disk.operations();
  }
  int failed = 0;
  // Operations are numbered from 1, so the last one has to be included.
  for (int n = 1; n <= operations; ++n) {
    SCOPED_TRACE("operation " + std::to_string(n) + " fails");
    BbsDirectory dir;
    if (fileThere) dir.Write("KESTRINE.INI", kSysopsFile);
    const std::string name = fileThere ? "KESTRINE.INI" : kSettingsFileName;
    FaultyFileSystem disk;
    disk.FailOperation(n, EIO);
    const AdminResult run = RunAdminIn(dir, args, std::nullopt, disk);
    // A failure need not spoil the change, so success is allowed too, but only with the complete
    // new content. Any other status is an error here.
    ASSERT_TRUE(run.status == kDone || run.status == kCannotRead) << run.status << run.err;
    if (run.status == kDone) {
      EXPECT_EQ(dir.Read(name), after);
      continue;
    }
    ++failed;
    EXPECT_TRUE(run.err.starts_with("kestrine-admin: ")) << run.err;
    // A file that was there must still be there, and one that was missing must not appear.
    EXPECT_EQ(fileThere, dir.Exists(name));
    if (fileThere) {
      EXPECT_EQ(dir.Read(name), kSysopsFile);
    }
    // Only names with .tmp are ruled out: a backup made before the failure may stay.
    for (const std::string& left : dir.Names()) {
      EXPECT_EQ(left.find(".tmp"), std::string::npos) << left;
    }
  }
  // If every run had ended in success, or no operation had been counted, the checks for a failed
  // change would never have run and the test would prove nothing.
  EXPECT_GT(failed, 0) << "no failure reached the change";
}

INSTANTIATE_TEST_SUITE_P(Admin, SettingsWrite, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return std::string(param.param ? "ToTheFile" : "OfANewFile");
                         });

}  // namespace
}  // namespace kestrine::admin
