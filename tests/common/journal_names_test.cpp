// A journal names its files by their names in its directory. Completing one writes only to
// the files of its place: a journal naming anything else, by an absolute path, a name with
// "..", a link out of the directory or a name that is no data file, is unsound, and nothing
// of it is written, neither there nor to the place's own files.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "common/file_journal.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/journal_bytes.h"
#include "tests/support/planted_journals.h"
#include "tests/support/real_files.h"
#include "tests/support/temp_dir.h"

namespace kestrine {
namespace {

namespace fs = std::filesystem;
using testing::JournalBytes;
using testing::JournalWrite;

const std::string kOldPlayers = "old players";
const std::string kNewPlayers = "new players";
const std::string kOutside = "the sysop's own file, not the game's";

void Write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The game's directory with its two data files, and a directory beside it that is no part of
// the game.
class JournalNamesTest : public ::testing::Test {
 protected:
  JournalNamesTest() {
    fs::create_directory(Game());
    fs::create_directory(Outside());
    Write(Game() / "players", kOldPlayers);
    Write(Game() / "records", "aaaabbbb");
    Write(Outside() / "players", kOutside);
  }
  fs::path Game() const { return root / "game"; }
  fs::path Outside() const { return root / "outside"; }
  JournalPlace Place() const { return {Game() / "KESTSTEP.JNL", {Game() / "players", Game() / "records"}}; }
  std::string Everything() const { return testing::TreeText(root.path()); }

  FileSystem& files = testing::RealFiles();
  testing::TempDir root;
};

struct NameCase {
  const char* name;
  std::function<void(const fs::path& game, const fs::path& outside)> lay;  // links, say
  std::function<std::vector<JournalWrite>(const fs::path& game, const fs::path& outside)> writes;
  const char* form;
  bool sound;
};

void PrintTo(const NameCase& c, std::ostream* out) { *out << c.name; }

class JournalNameTest : public JournalNamesTest, public ::testing::WithParamInterface<NameCase> {};

void NoLinks(const fs::path&, const fs::path&) {}

std::vector<NameCase> NameCases() {
  using W = std::vector<JournalWrite>;
  return {
      {"ANameInTheDirectory", NoLinks, [](auto, auto) { return W{{"players", std::nullopt, kNewPlayers}}; },
       "KESTSTP3", true},
      {"ANameInAnotherCase", NoLinks, [](auto, auto) { return W{{"PLAYERS", std::nullopt, kNewPlayers}}; },
       "KESTSTP3", true},
      {"AnAbsolutePathToTheFile",
       NoLinks, [](const fs::path& game, auto) { return W{{(game / "players").string(), std::nullopt, kNewPlayers}}; },
       "KESTSTP2", true},
      {"AnAbsolutePathThatLeadsToTheFile",
       [](const fs::path& game, const fs::path&) {
         fs::create_directory(game.parent_path() / "node1");
         fs::create_symlink("../game/players", game.parent_path() / "node1" / "players");
       },
       [](const fs::path& game, auto) {
         return W{{(game.parent_path() / "node1" / "players").string(), std::nullopt, kNewPlayers}};
       },
       "KESTSTP2", true},
      {"AnAbsolutePathOutside", NoLinks,
       [](auto, const fs::path& outside) { return W{{(outside / "players").string(), std::nullopt, kNewPlayers}}; },
       "KESTSTP2", false},
      {"AnAbsolutePathOutsideInTheFirstForm", NoLinks,
       [](auto, const fs::path& outside) { return W{{(outside / "players").string(), std::nullopt, kNewPlayers}}; },
       "KESTSTEP", false},
      {"AnAbsolutePathOutOfTheDirectoryByDotDot", NoLinks,
       [](const fs::path& game, auto) {
         return W{{(game / ".." / "outside" / "players").string(), std::nullopt, kNewPlayers}};
       },
       "KESTSTP2", false},
      {"ANameWithDotDot", NoLinks, [](auto, auto) { return W{{"../outside/players", std::nullopt, kNewPlayers}}; },
       "KESTSTP3", false},
      {"ANameThroughALinkedDirectory",
       [](const fs::path& game, const fs::path& outside) { fs::create_directory_symlink(outside, game / "sub"); },
       [](auto, auto) { return W{{"sub/players", std::nullopt, kNewPlayers}}; }, "KESTSTP3", false},
      {"ALinkOutOfTheDirectory",
       [](const fs::path& game, const fs::path& outside) { fs::create_symlink(outside / "players", game / "escape"); },
       [](auto, auto) { return W{{"escape", std::nullopt, kNewPlayers}}; }, "KESTSTP3", false},
      {"ANameThatIsNoDataFile", NoLinks, [](auto, auto) { return W{{"KESTRINE.DAT", std::nullopt, "x"}}; },
       "KESTSTP3", false},
      {"TheDirectoryItself", NoLinks, [](auto, auto) { return W{{".", std::nullopt, "x"}}; }, "KESTSTP3", false},
      // Checked before anything is written: the sound write before the other is not made.
      {"OneGoodNameAndOneOutside", NoLinks,
       [](auto, const fs::path& outside) {
         return W{{"records", 0, "ZZZZ"}, {(outside / "players").string(), std::nullopt, kNewPlayers}};
       },
       "KESTSTP3", false},
  };
}

TEST_P(JournalNameTest, IsFinishedOnlyWhenEveryNameIsAFileOfThePlace) {
  GetParam().lay(Game(), Outside());
  Write(Place().journal, JournalBytes(GetParam().form, GetParam().writes(Game(), Outside())));
  const std::string before = Everything();

  Result<JournalCompletion> looked = LookAtJournal(files, Place());
  ASSERT_TRUE(looked.ok()) << looked.status().Text();
  EXPECT_EQ(Everything(), before) << "a look writes nothing";
  Result<JournalCompletion> completed = CompleteJournal(files, Place());
  ASSERT_TRUE(completed.ok()) << completed.status().Text();
  EXPECT_EQ(completed->outcome, looked->outcome);
  if (GetParam().sound) {
    EXPECT_EQ(completed->outcome, JournalOutcome::Finished) << completed->unsound.Text();
    EXPECT_EQ(Read(Game() / "players"), kNewPlayers);
    EXPECT_FALSE(fs::exists(Place().journal));
  } else {
    EXPECT_EQ(completed->outcome, JournalOutcome::Unsound);
    EXPECT_EQ(completed->unsound.errorNumber(), kNotAGameFile) << completed->unsound.Text();
    EXPECT_EQ(Everything(), before) << "nothing written, the journal left where it is";
  }
}

INSTANTIATE_TEST_SUITE_P(Names, JournalNameTest, ::testing::ValuesIn(NameCases()),
                         [](const ::testing::TestParamInfo<NameCase>& c) { return std::string(c.param.name); });

// The sysop's own link among the data files is followed, as every write of it follows it, and
// stays a link.
TEST_F(JournalNamesTest, ADataFileLinkedElsewhereIsWrittenThroughItsLink) {
  fs::rename(Game() / "records", Outside() / "records");
  fs::create_symlink(Outside() / "records", Game() / "records");
  Write(Place().journal, JournalBytes("KESTSTP3", {{"records", 4, "BBBB"}}));
  Result<JournalCompletion> completed = CompleteJournal(files, Place());
  ASSERT_TRUE(completed.ok()) << completed.status().Text();
  EXPECT_EQ(completed->outcome, JournalOutcome::Finished) << completed->unsound.Text();
  EXPECT_EQ(Read(Outside() / "records"), "aaaaBBBB");
  EXPECT_TRUE(fs::is_symlink(Game() / "records"));
}

// A game directory copied (or restored) elsewhere with a step's journal in it: the copy
// finishes its own files, and the original stays as it is.
TEST_F(JournalNamesTest, ACopiedDirectoryFinishesItsOwnFiles) {
  const std::vector<StepWrite> writes = {{Game() / "records", 4, "BBBB"},
                                         {fs::weakly_canonical(Game() / "players"), std::nullopt, kNewPlayers}};
  Result<FileStep> step = FileStep::Begin(files, Place(), writes);
  ASSERT_TRUE(step.ok()) << step.status().Text();
  const std::string original = Everything();
  const fs::path copy = root / "copy";
  fs::copy(Game(), copy, fs::copy_options::recursive);

  const JournalPlace copied{copy / "KESTSTEP.JNL", {copy / "players", copy / "records"}};
  Result<JournalCompletion> completed = CompleteJournal(files, copied);
  ASSERT_TRUE(completed.ok()) << completed.status().Text();
  EXPECT_EQ(completed->outcome, JournalOutcome::Finished) << completed->unsound.Text();
  EXPECT_EQ(Read(copy / "players"), kNewPlayers);
  EXPECT_EQ(Read(copy / "records"), "aaaaBBBB");
  fs::remove_all(copy);
  EXPECT_EQ(Everything(), original) << "the original is untouched, its journal still there for it";
}

// The writer names only the place's files: a write anywhere else is refused before the
// journal or any file is written.
TEST_F(JournalNamesTest, AStepToAFileOutsideThePlaceIsRefused) {
  const std::string before = Everything();
  Result<FileStep> step = FileStep::Begin(
      files, Place(), {{Game() / "records", 0, "ZZZZ"}, {Outside() / "players", std::nullopt, kNewPlayers}});
  ASSERT_FALSE(step.ok());
  EXPECT_EQ(step.status().errorNumber(), kNotAGameFile);
  EXPECT_EQ(step.status().Text(),
            (Outside() / "players").string() + ": named in the journal: not a data file of the game's directory");
  EXPECT_EQ(Everything(), before);
}

// A name with control bytes in it shows them as their numbers in why the journal is unsound.
TEST_F(JournalNamesTest, ANameWithControlBytesIsToldWithoutThem) {
  Write(Place().journal, JournalBytes("KESTSTP3", {{"\x1b[2J\x1b]0;owned\x07", std::nullopt, "x"}}));
  Result<JournalCompletion> completed = CompleteJournal(files, Place());
  ASSERT_TRUE(completed.ok());
  EXPECT_EQ(completed->unsound.Text(),
            "\\x1b[2J\\x1b]0;owned\\x07: named in the journal: not a data file of the game's directory");
}

// What is in the journal's place may be no journal at all. One that no run could ever take
// (junk, a piece of one, a directory, a link, a file the program may not read) is unsound; a
// read that the disk failed may work the next time, and is a failure that keeps it.
struct KindCase {
  const char* name;
  std::function<void(const fs::path& journal)> lay;
  int openError;  // the journal's open fails so (after the look at what it is), unless 0
  bool unsound;
  int error;  // why
};

void PrintTo(const KindCase& c, std::ostream* out) { *out << c.name; }

class JournalKindTest : public JournalNamesTest, public ::testing::WithParamInterface<KindCase> {};

void Sound(const fs::path& journal) {
  Write(journal, JournalBytes("KESTSTP3", {{"players", std::nullopt, kNewPlayers}}));
}

TEST_P(JournalKindTest, IsUnsoundOnlyWhenNoRunCouldTakeIt) {
  GetParam().lay(Place().journal);
  testing::FaultyFileSystem faulty;
  if (GetParam().openError != 0) faulty.FailOperation(2, GetParam().openError);
  const std::string before = Everything();
  Result<JournalCompletion> completed = CompleteJournal(faulty, Place());
  EXPECT_EQ(Everything(), before);
  if (GetParam().unsound) {
    ASSERT_TRUE(completed.ok()) << completed.status().Text();
    EXPECT_EQ(completed->outcome, JournalOutcome::Unsound);
    EXPECT_EQ(completed->unsound.errorNumber(), GetParam().error) << completed->unsound.Text();
  } else {
    ASSERT_FALSE(completed.ok());
    EXPECT_EQ(completed.status().errorNumber(), GetParam().error);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, JournalKindTest,
    ::testing::Values(
        KindCase{"Junk", [](const fs::path& j) { Write(j, "\x1b[2J no journal at all"); }, 0, true,
                 EBADMSG},
        KindCase{"Empty", [](const fs::path& j) { Write(j, ""); }, 0, true, EBADMSG},
        KindCase{"Truncated",
                 [](const fs::path& j) {
                   const std::string whole = JournalBytes("KESTSTP3", {{"players", std::nullopt, kNewPlayers}});
                   Write(j, whole.substr(0, whole.size() - 3));
                 },
                 0, true, EBADMSG},
        KindCase{"ADirectory", [](const fs::path& j) { fs::create_directory(j); }, 0, true, EISDIR},
        KindCase{"ALink",
                 [](const fs::path& j) {
                   Sound(j.parent_path() / "elsewhere");
                   fs::create_symlink("elsewhere", j);
                 },
                 0, true, kNotRegularFile},
        KindCase{"NoPermission", Sound, EACCES, true, EACCES},
        KindCase{"ADiskThatFails", Sound, EIO, false, EIO}),
    [](const ::testing::TestParamInfo<KindCase>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace kestrine
